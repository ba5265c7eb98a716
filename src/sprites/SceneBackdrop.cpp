#include "sprites/SceneBackdrop.h"

#include <cstring>
#include <utility>

namespace nivora {

void TSceneBackdrop::Draw(TCanvas& Canvas, TDIBCanvas& Dib, const TBitmap& Picture) {
    const TRect Clip = Canvas.ClipRect();
    const TKey Key{
        &Picture,    Picture.Bits(), Picture.Width(), Picture.Height(), Picture.PixelFormat(),
        Dib.Width(), Dib.Height(),   Dib.BitDepth(),  Dib.BottomUp(),   Clip};
    const auto Size = static_cast<std::size_t>(Dib.BufferSize());
    if (Dib.Bits() != nullptr && Key == FKey && FStretched.size() == Size && Size > 0) {
        std::memcpy(Dib.Bits(), FStretched.data(), Size);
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
    FKey = Key;
    // Blanked first, the frame is wholly what the key names, whatever the stretch covered.
    if (Dib.Bits() != nullptr && Size > 0)
        FStretched.assign(Dib.Bits(), Dib.Bits() + Size);
}

void TSceneBackdrop::SetAreas(std::vector<TRect> Areas) {
    if (Areas == FAreas)
        return;
    FAreas = std::move(Areas);
    Invalidate();
}

} // namespace nivora
