#include "sprites/FrameDamage.h"

#include <algorithm>
#include <bit>

namespace nivora {

namespace {

// Calls Run(First, End) for each run of set bits among the first Columns of Words.
template <typename F>
void ForEachRun(const uint64_t* Words, int32_t WordCount, int32_t Columns, F Run) {
    int32_t Open = -1;
    for (int32_t W = 0; W < WordCount; ++W) {
        uint64_t Bits = Words[W];
        const int32_t Base = W * 64;
        if (Open >= 0) {
            const int32_t Ones = std::countr_one(Bits);
            if (Ones == 64)
                continue;
            Run(Open, Base + Ones);
            Open = -1;
            Bits &= ~uint64_t{0} << Ones;
        }
        while (Bits != 0) {
            const int32_t First = std::countr_zero(Bits);
            const int32_t Ones = std::countr_one(Bits >> First);
            if (First + Ones == 64) {
                Open = Base + First;
                break;
            }
            Run(Base + First, Base + First + Ones);
            Bits &= ~uint64_t{0} << (First + Ones);
        }
    }
    if (Open >= 0)
        Run(Open, Columns);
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
    const uint64_t FirstMask = ~uint64_t{0} << (FirstColumn % 64);
    const uint64_t LastMask = ~uint64_t{0} >> (63 - LastColumn % 64);
    uint64_t* Row = FTiles.data() + static_cast<std::ptrdiff_t>(R.Top / TileSize) * FWords;
    uint64_t* const End =
        FTiles.data() + static_cast<std::ptrdiff_t>((R.Bottom - 1) / TileSize + 1) * FWords;
    // Mostly a flake's few tiles, within one word.
    if (FirstWord == LastWord) {
        for (; Row != End; Row += FWords)
            Row[FirstWord] |= FirstMask & LastMask;
        return;
    }
    for (; Row != End; Row += FWords) {
        Row[FirstWord] |= FirstMask;
        std::fill(Row + FirstWord + 1, Row + LastWord, ~uint64_t{0});
        Row[LastWord] |= LastMask;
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
    FDrawn.reserve(FDrawn.size() + Count);
    for (std::size_t I = 0; I < Count; ++I)
        Add(Rects[I]);
}

void TFrameDamage::AddWhole() {
    FDrawnWhole = true;
    FPresentWhole = true;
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
        ForEachRun(Words, FWords, FTileColumns, [&](int32_t First, int32_t End) {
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
        });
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
