#include "sprites/SceneBackdrop.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace nivora {

void TSceneBackdrop::Draw(TCanvas& Canvas, TDIBCanvas& Dib, const TBitmap& Picture,
                          TFrameDamage* Damage) {
    const TRect Clip = Canvas.ClipRect();
    const TKey Key{
        &Picture,    Picture.Bits(), Picture.Width(), Picture.Height(), Picture.PixelFormat(),
        Dib.Width(), Dib.Height(),   Dib.BitDepth(),  Dib.BottomUp(),   Clip};
    const auto Size = static_cast<std::size_t>(Dib.BufferSize());
    if (Dib.Bits() != nullptr && Key == FKey && FStretched.size() == Size && Size > 0) {
        if (Damage != nullptr && !Damage->RestoreWhole() && Damage->Width() == Dib.Width() &&
            Damage->Height() == Dib.Height()) {
            Restore(Dib, Damage->Restore());
            return;
        }
        std::memcpy(Dib.Bits(), FStretched.data(), Size);
        if (Damage != nullptr)
            Damage->PresentWhole();
        return;
    }
    // What the stretch leaves (outside the clip or the areas, or no picture at all) is black.
    if (Dib.Bits() != nullptr)
        Dib.Fill(0);
    if (FAreas.empty())
        Canvas.StretchDraw(Clip, Picture);
    for (const TRect& Area : FAreas)
        Canvas.StretchDraw(Area, Picture);
    FStretched.clear();
    FPicture.clear();
    FKey = Key;
    // Blanked first, the frame is wholly what the key names, whatever the stretch covered.
    if (Dib.Bits() != nullptr && Size > 0) {
        if (!FLayers.empty())
            FPicture.assign(Dib.Bits(), Dib.Bits() + Size);
        for (TBackdropLayer* Layer : FLayers)
            Layer->PaintWhole(Dib);
        FStretched.assign(Dib.Bits(), Dib.Bits() + Size);
    }
    if (Damage != nullptr)
        Damage->PresentWhole();
}

namespace {

// A flake's box is a few pixels a row: two overlapping loads and stores beat a call.
template <typename T> inline void CopyEnds(uint8_t* To, const uint8_t* From, std::size_t Bytes) {
    T Head, Tail;
    std::memcpy(&Head, From, sizeof(T));
    std::memcpy(&Tail, From + Bytes - sizeof(T), sizeof(T));
    std::memcpy(To, &Head, sizeof(T));
    std::memcpy(To + Bytes - sizeof(T), &Tail, sizeof(T));
}

inline void CopyRow(uint8_t* To, const uint8_t* From, std::size_t Bytes) {
    if (Bytes > 16)
        std::memcpy(To, From, Bytes);
    else if (Bytes >= 8)
        CopyEnds<uint64_t>(To, From, Bytes);
    else if (Bytes >= 4)
        CopyEnds<uint32_t>(To, From, Bytes);
    else if (Bytes >= 2)
        CopyEnds<uint16_t>(To, From, Bytes);
    else if (Bytes == 1)
        *To = *From;
}

} // namespace

void TSceneBackdrop::Restore(TDIBCanvas& Dib, const std::vector<TRect>& Rects) {
    const TRowView To = Dib.Rows();
    // The copy lies in the frame's own layout.
    TRowView From = To;
    From.TopRow = FStretched.data() + (To.TopRow - Dib.Bits());
    const std::ptrdiff_t Pixel = Dib.BitDepth() == bd8 ? 1 : 2;
    for (std::size_t I = 0; I < Rects.size(); ++I) {
        const TRect& R = Rects[I];
        const auto Bytes = static_cast<std::size_t>(R.Right - R.Left) * Pixel;
        for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
            CopyRow(To.At(R.Left, Y, Pixel), From.At(R.Left, Y, Pixel), Bytes);
    }
}

TSceneBackdrop::~TSceneBackdrop() {
    for (TBackdropLayer* Layer : FLayers)
        Layer->BackdropGone();
}

void TSceneBackdrop::AddLayer(TBackdropLayer* Layer) {
    FLayers.push_back(Layer);
    Invalidate();
}

void TSceneBackdrop::RemoveLayer(TBackdropLayer* Layer) {
    std::erase(FLayers, Layer);
    Invalidate();
}

bool TSceneBackdrop::Holds(const TDIBCanvas& Dib) const {
    const auto Size = static_cast<std::size_t>(Dib.BufferSize());
    return Dib.Bits() != nullptr && Size > 0 && FStretched.size() == Size &&
           FPicture.size() == Size && FKey.Width == Dib.Width() && FKey.Height == Dib.Height() &&
           FKey.Depth == Dib.BitDepth() && FKey.BottomUp == Dib.BottomUp();
}

TRowView TSceneBackdrop::Over(std::vector<uint8_t>& Copy, const TDIBCanvas& Dib) {
    // The copies lie in the frame's own layout.
    TRowView Rows = Dib.Rows();
    Rows.TopRow = Copy.data() + (Rows.TopRow - Dib.Bits());
    return Rows;
}

void TSceneBackdrop::SetAreas(std::vector<TRect> Areas) {
    if (Areas == FAreas)
        return;
    FAreas = std::move(Areas);
    Invalidate();
}

} // namespace nivora
