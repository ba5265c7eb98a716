// The program's icon: a snow crystal on a round night-blue tile.
#include "IcoWriter.h"
#include "Paint.h"
#include "Pictures.h"
#include "Snowflake.h"

#include <algorithm>
#include <cmath>

namespace nivora::pictures {

namespace {

uint8_t Byte(double V) {
    return static_cast<uint8_t>(std::lround(std::clamp(V, 0.0, 1.0) * 255));
}

TIconImage PaintIcon(int32_t Size) {
    const double S = Size;
    TRgbImage Image(Size, Size);
    for (int32_t Y = 0; Y < Size; ++Y)
        for (int32_t X = 0; X < Size; ++X)
            Image.At(X, Y) = Mix(Hex(0x2A4A8C), Hex(0x0B1430), (Y + 0.5) / S);
    Stroke(Image, SnowflakeLines(S / 2, S / 2, S * 0.36, 0.0), std::max(1.2, S / 14),
           Hex(0xF2F6FF));
    // The tile's outline as the alpha: the corners stay clear.
    std::vector<double> Alpha(static_cast<std::size_t>(Size) * Size, 0.0);
    FillEllipse(S / 2, S / 2, S / 2 - 0.5, S / 2 - 0.5, Size, Size,
                [&](int32_t X, int32_t Y, double Coverage) {
                    Alpha[static_cast<std::size_t>(Y) * Size + X] = Coverage;
                });
    TIconImage Icon{Size, {}};
    for (int32_t Y = 0; Y < Size; ++Y)
        for (int32_t X = 0; X < Size; ++X) {
            const TRgb& C = Image.At(X, Y);
            const double A = Alpha[static_cast<std::size_t>(Y) * Size + X];
            // Premultiplied rows would darken the edge twice: straight alpha, as icons keep it.
            Icon.Pixels.push_back(uint32_t{Byte(A)} << 24 | uint32_t{Byte(C.R)} << 16 |
                                  uint32_t{Byte(C.G)} << 8 | Byte(C.B));
        }
    return Icon;
}

} // namespace

std::vector<uint8_t> IconIco() {
    return WriteIco({PaintIcon(16), PaintIcon(32), PaintIcon(48)});
}

} // namespace nivora::pictures
