#include "sprites/FrameDamage.h"

#include <algorithm>
#include <bit>

namespace nivora {

namespace {

// Bits [From, To) of one word.
uint64_t BitsBetween(int32_t From, int32_t To) {
    const uint64_t Upper = To >= 64 ? ~uint64_t{0} : (uint64_t{1} << To) - 1;
    return Upper & ~((uint64_t{1} << From) - 1);
}

} // namespace

void TFrameDamage::Reset(int32_t Width, int32_t Height) {
    FWidth = std::max(0, Width);
    FHeight = std::max(0, Height);
    FTileColumns = (FWidth + TileSize - 1) / TileSize;
    FTileRows = (FHeight + TileSize - 1) / TileSize;
    FWords = (FTileColumns + 63) / 64;
    FTiles.assign(static_cast<std::size_t>(FWords) * static_cast<std::size_t>(FTileRows), 0);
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

void TFrameDamage::MarkTiles(const TRect& R) {
    const int32_t FirstColumn = R.Left / TileSize, LastColumn = (R.Right - 1) / TileSize;
    const int32_t FirstWord = FirstColumn / 64, LastWord = LastColumn / 64;
    for (int32_t Row = R.Top / TileSize; Row <= (R.Bottom - 1) / TileSize; ++Row) {
        uint64_t* Words = FTiles.data() + static_cast<std::ptrdiff_t>(Row) * FWords;
        for (int32_t W = FirstWord; W <= LastWord; ++W)
            Words[W] |= BitsBetween(W == FirstWord ? FirstColumn % 64 : 0,
                                    W == LastWord ? LastColumn % 64 + 1 : 64);
    }
}

void TFrameDamage::Add(const TRect& R) {
    TRect Cut = R;
    if (!this->Cut(Cut))
        return;
    FDrawn.push_back(Cut);
    MarkTiles(Cut);
}

void TFrameDamage::Add(const TRect* Rects, std::size_t Count) {
    for (std::size_t I = 0; I < Count; ++I)
        Add(Rects[I]);
}

void TFrameDamage::AddWhole() {
    FDrawnWhole = true;
    FPresentWhole = true;
}

int32_t TFrameDamage::NextTile(const uint64_t* Words, int32_t From, bool Set) const {
    for (int32_t W = From / 64; W < FWords; ++W) {
        uint64_t Bits = Set ? Words[W] : ~Words[W];
        if (W == From / 64)
            Bits &= ~uint64_t{0} << (From % 64);
        if (Bits != 0)
            return std::min(W * 64 + std::countr_zero(Bits), FTileColumns);
    }
    return FTileColumns;
}

bool TFrameDamage::TakePresent(std::vector<TRect>& Rects) {
    Rects.clear();
    const bool Whole = FPresentWhole;
    // Runs of tiles along each row; a run below one of the same columns makes that
    // rectangle taller. Open holds the rectangles that reach the row, left to right.
    FOpen.clear();
    for (int32_t Row = 0; !Whole && Row < FTileRows; ++Row) {
        const uint64_t* Words = FTiles.data() + static_cast<std::ptrdiff_t>(Row) * FWords;
        const int32_t Top = Row * TileSize, Bottom = std::min(Top + TileSize, FHeight);
        FReached.clear();
        std::size_t Above = 0;
        for (int32_t First = NextTile(Words, 0, true); First < FTileColumns;) {
            const int32_t End = NextTile(Words, First, false);
            const TRect Run{First * TileSize, Top, std::min(End * TileSize, FWidth), Bottom};
            while (Above < FOpen.size() && Rects[FOpen[Above]].Left < Run.Left)
                ++Above;
            if (Above < FOpen.size() && Rects[FOpen[Above]].Left == Run.Left &&
                Rects[FOpen[Above]].Right == Run.Right) {
                Rects[FOpen[Above]].Bottom = Bottom;
                FReached.push_back(FOpen[Above++]);
            } else {
                FReached.push_back(Rects.size());
                Rects.push_back(Run);
            }
            First = NextTile(Words, End, true);
        }
        FOpen.swap(FReached);
    }
    std::fill(FTiles.begin(), FTiles.end(), 0);
    FPresentWhole = false;
    // What the window now shows of this step's drawing is put back by the next step.
    for (const TRect& R : FDrawn)
        MarkTiles(R);
    return !Whole;
}

} // namespace nivora
