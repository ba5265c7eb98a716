#include "platform/graphics/Stretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nivora {

namespace {

// Source index under the centre of destination pixel I of N, for a source of S pixels.
int32_t SourceIndex(int64_t I, int64_t N, int64_t S) {
    return static_cast<int32_t>(((2 * I + 1) * S) / (2 * N));
}

template <std::size_t Size>
void GatherRow(uint8_t* Dest, const uint8_t* SourceRow, const std::vector<int32_t>& Offsets) {
    for (std::size_t I = 0; I < Offsets.size(); ++I)
        std::memcpy(Dest + I * Size, SourceRow + Offsets[I], Size);
}

} // namespace

void StretchDraw(const TPixelTarget& Target, const TRect& Clip, const TRect& DestRect,
                 const TBitmap& Source) {
    if (Target.TopRow == nullptr || Source.Empty() || IsRectEmpty(DestRect))
        return;
    TRect Area;
    if (!IntersectRect(Area, Clip, DestRect) ||
        !IntersectRect(Area, Area, TRect{0, 0, Target.Width, Target.Height}))
        return;

    const TBitmap* Picture = &Source;
    TBitmap Converted;
    if (Source.PixelFormat() != Target.Format) {
        Converted.Assign(&Source);
        Converted.SetPixelFormat(Target.Format);
        Picture = &Converted;
    }

    const int32_t Size = BytesPerPixel(Target.Format);
    const int64_t DestWidth = int64_t{DestRect.Right} - DestRect.Left;
    const int64_t DestHeight = int64_t{DestRect.Bottom} - DestRect.Top;
    std::vector<int32_t> Offsets(static_cast<std::size_t>(Area.Right - Area.Left));
    for (int32_t X = Area.Left; X < Area.Right; ++X)
        Offsets[X - Area.Left] =
            SourceIndex(X - int64_t{DestRect.Left}, DestWidth, Picture->Width()) * Size;

    const std::size_t RowBytes = Offsets.size() * Size;
    const TRowView SourceRows = Picture->Rows();
    const uint8_t* PreviousRow = nullptr;
    int32_t PreviousSourceRow = -1;
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y) {
        uint8_t* Dest = Target.TopRow + Y * Target.Stride + std::ptrdiff_t{Area.Left} * Size;
        const int32_t SourceRow =
            SourceIndex(Y - int64_t{DestRect.Top}, DestHeight, Picture->Height());
        // Enlarged pictures repeat rows: copy the one just made.
        if (SourceRow == PreviousSourceRow) {
            std::memcpy(Dest, PreviousRow, RowBytes);
        } else {
            const uint8_t* Row = SourceRows.Row(SourceRow);
            switch (Size) {
            case 1:
                GatherRow<1>(Dest, Row, Offsets);
                break;
            case 2:
                GatherRow<2>(Dest, Row, Offsets);
                break;
            case 3:
                GatherRow<3>(Dest, Row, Offsets);
                break;
            default:
                GatherRow<4>(Dest, Row, Offsets);
                break;
            }
        }
        PreviousRow = Dest;
        PreviousSourceRow = SourceRow;
    }
}

} // namespace nivora
