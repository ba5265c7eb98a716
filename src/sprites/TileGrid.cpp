#include "sprites/TileGrid.h"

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

void TTileGrid::Reset(int32_t Width, int32_t Height, int32_t TileSize) {
    FWidth = std::max(0, Width);
    FHeight = std::max(0, Height);
    FTileShift = std::countr_zero(std::bit_ceil(static_cast<uint32_t>(std::max(1, TileSize))));
    FTileSize = 1 << FTileShift;
    FColumns = (FWidth + FTileSize - 1) / FTileSize;
    FRows = (FHeight + FTileSize - 1) / FTileSize;
    FWords = (FColumns + 63) / 64;
    FBits.assign(static_cast<std::size_t>(FWords) * static_cast<std::size_t>(FRows), 0);
}

void TTileGrid::Clear() {
    std::fill(FBits.begin(), FBits.end(), 0);
}

void TTileGrid::Mark(const TRect& R) {
    const int32_t FirstColumn = R.Left >> FTileShift, LastColumn = (R.Right - 1) >> FTileShift;
    const int32_t FirstWord = FirstColumn >> 6, LastWord = LastColumn >> 6;
    const uint64_t FirstMask = ~uint64_t{0} << (FirstColumn & 63);
    const uint64_t LastMask = ~uint64_t{0} >> (63 - (LastColumn & 63));
    uint64_t* Row = FBits.data() + static_cast<std::ptrdiff_t>(R.Top >> FTileShift) * FWords;
    uint64_t* const End =
        FBits.data() + static_cast<std::ptrdiff_t>(((R.Bottom - 1) >> FTileShift) + 1) * FWords;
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

void TTileGrid::Rects(std::vector<TRect>& Out) {
    Out.clear();
    FOpen.clear();
    for (int32_t Row = 0; Row < FRows; ++Row) {
        const uint64_t* Words = FBits.data() + static_cast<std::ptrdiff_t>(Row) * FWords;
        const int32_t Top = Row * FTileSize, Bottom = std::min(Top + FTileSize, FHeight);
        FReached.clear();
        std::size_t Above = 0;
        ForEachRun(Words, FWords, FColumns, [&](int32_t First, int32_t End) {
            const TRect Run{First * FTileSize, Top, std::min(End * FTileSize, FWidth), Bottom};
            while (Above < FOpen.size() && Out[FOpen[Above]].Left < Run.Left)
                ++Above;
            if (Above < FOpen.size() && Out[FOpen[Above]].Left == Run.Left &&
                Out[FOpen[Above]].Right == Run.Right) {
                Out[FOpen[Above]].Bottom = Bottom;
                FReached.push_back(FOpen[Above++]);
            } else {
                FReached.push_back(Out.size());
                Out.push_back(Run);
            }
        });
        FOpen.swap(FReached);
    }
}

} // namespace nivora
