#include "sprites/FrameDamage.h"

#include <algorithm>

namespace nivora {

void TFrameDamage::Reset(int32_t Width, int32_t Height) {
    FWidth = std::max(0, Width);
    FHeight = std::max(0, Height);
    FTiles.Reset(FWidth, FHeight, TileSize);
    FRestore.clear();
    FDrawn.clear();
    // New pixels are as unknown as any drawing nobody told of.
    FRestoreWhole = true;
    FDrawnWhole = true;
    FPresentWhole = true;
}

void TFrameDamage::NextStep() {
    FRestore.swap(FDrawn);
    FDrawn.clear();
    FRestoreWhole = FDrawnWhole;
    FDrawnWhole = false;
    // Putting back everything rewrites the whole frame, also after the window got it.
    if (FRestoreWhole)
        FPresentWhole = true;
}

bool TFrameDamage::Cut(TRect& R) const {
    R.Left = std::max(R.Left, 0);
    R.Top = std::max(R.Top, 0);
    R.Right = std::min(R.Right, FWidth);
    R.Bottom = std::min(R.Bottom, FHeight);
    return R.Left < R.Right && R.Top < R.Bottom;
}

void TFrameDamage::Add(const TRect& R) {
    TRect Cut = R;
    if (!this->Cut(Cut))
        return;
    FDrawn.push_back(Cut);
    FTiles.Mark(Cut);
}

void TFrameDamage::Add(const TRect* Rects, std::size_t Count) {
    FDrawn.reserve(FDrawn.size() + Count);
    for (std::size_t I = 0; I < Count; ++I)
        Add(Rects[I]);
}

void TFrameDamage::AddWhole() {
    FDrawnWhole = true;
    FPresentWhole = true;
}

bool TFrameDamage::TakePresent(std::vector<TRect>& Rects, std::size_t Most) {
    Rects.clear();
    bool Whole = FPresentWhole;
    if (!Whole)
        FTiles.Rects(Rects);
    // Beyond what the window takes well, the whole frame costs it less.
    if (Rects.size() > Most) {
        Rects.clear();
        Whole = true;
    }
    FTiles.Clear();
    FPresentWhole = false;
    // What the window now shows of this step's drawing is put back by the next step.
    for (const TRect& R : FDrawn)
        FTiles.Mark(R);
    return !Whole;
}

} // namespace nivora
