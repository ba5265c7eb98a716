#include "platform/graphics/Stretch.h"

#include "platform/graphics/WithPixelSize.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nivora {

namespace {

// Source index under the centre of destination pixel I of N, for a source of S pixels.
int32_t SourceIndex(int64_t I, int64_t N, int64_t S) {
    return static_cast<int32_t>(((2 * I + 1) * S) / (2 * N));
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
            WithPixelSize(Size, [&](auto Bytes) {
                for (std::size_t I = 0; I < Offsets.size(); ++I)
                    std::memcpy(Dest + I * Bytes, Row + Offsets[I], Bytes);
            });
        }
        PreviousRow = Dest;
        PreviousSourceRow = SourceRow;
    }
}

std::unique_ptr<TBitmap> FitPicture(const TBitmap& Source, int32_t Room) {
    auto Fitted = std::make_unique<TBitmap>();
    Fitted->SetPixelFormat(pf24bit);
    if (Source.Empty() || Room <= 0)
        return Fitted;
    const int64_t SW = Source.Width();
    const int64_t SH = Source.Height();
    const int64_t Long = std::max(SW, SH);
    const auto W = static_cast<int32_t>(std::max<int64_t>(1, SW * Room / Long));
    const auto H = static_cast<int32_t>(std::max<int64_t>(1, SH * Room / Long));
    Fitted->SetSize(W, H);
    constexpr int64_t Samples = 4;
    for (int32_t Y = 0; Y < H; ++Y) {
        uint8_t* Row = Fitted->ScanLine(Y);
        for (int32_t X = 0; X < W; ++X) {
            // Sample centres spread evenly over the part [X, X+1) x [Y, Y+1) stands for.
            const int64_t NX = std::min(Samples, std::max<int64_t>(1, SW / W));
            const int64_t NY = std::min(Samples, std::max<int64_t>(1, SH / H));
            uint32_t Sum[3] = {};
            for (int64_t J = 0; J < NY; ++J) {
                const int64_t SY = ((2 * (Y * NY + J) + 1) * SH) / (2 * H * NY);
                for (int64_t I = 0; I < NX; ++I) {
                    const int64_t SX = ((2 * (X * NX + I) + 1) * SW) / (2 * W * NX);
                    const uint32_t RGB =
                        Source.PixelRGB(static_cast<int32_t>(SX), static_cast<int32_t>(SY));
                    Sum[0] += RGB & 0xFF;
                    Sum[1] += RGB >> 8 & 0xFF;
                    Sum[2] += RGB >> 16 & 0xFF;
                }
            }
            const auto N = static_cast<uint32_t>(NX * NY);
            // Stored blue, green, red.
            Row[3 * X] = static_cast<uint8_t>((Sum[0] + N / 2) / N);
            Row[3 * X + 1] = static_cast<uint8_t>((Sum[1] + N / 2) / N);
            Row[3 * X + 2] = static_cast<uint8_t>((Sum[2] + N / 2) / N);
        }
    }
    return Fitted;
}

} // namespace nivora
