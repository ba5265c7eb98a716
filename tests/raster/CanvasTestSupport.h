#pragma once

#include "raster/DIBCanvas.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace nivora::canvastest {

// Pixel memory with guard words on both sides, so that a write just outside the buffer
// shows up as a changed guard. Word storage keeps the buffer 4-byte aligned, as a DIB's.
class GuardedBuffer {
public:
    static constexpr std::size_t GuardWords = 16;
    static constexpr uint32_t GuardPattern = 0xA5C3E187u;

    explicit GuardedBuffer(std::size_t Bytes, uint8_t Fill = 0)
        : FBytes(Bytes), FStorage(2 * GuardWords + (Bytes + 3) / 4, GuardPattern) {
        std::memset(Data(), Fill, FBytes);
    }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    uint8_t* Data() { return reinterpret_cast<uint8_t*>(FStorage.data() + GuardWords); }
    const uint8_t* Data() const {
        return reinterpret_cast<const uint8_t*>(FStorage.data() + GuardWords);
    }
    std::size_t Size() const { return FBytes; }
    std::vector<uint8_t> Contents() const { return {Data(), Data() + FBytes}; }

    bool GuardsIntact() const {
        uint8_t Pattern[4];
        std::memcpy(Pattern, &GuardPattern, sizeof Pattern);
        const auto* All = reinterpret_cast<const uint8_t*>(FStorage.data());
        const std::size_t Begin = GuardWords * 4;
        const std::size_t End = Begin + FBytes;
        for (std::size_t I = 0; I < FStorage.size() * 4; ++I)
            if ((I < Begin || I >= End) && All[I] != Pattern[I % 4])
                return false;
        return true;
    }

private:
    std::size_t FBytes;
    std::vector<uint32_t> FStorage;
};

inline std::size_t BufferBytes(TBitDepth Depth, int32_t Width, int32_t Height) {
    return static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) *
           (Depth == bd8 ? 1u : 2u);
}

// A canvas set up the way the surface does it, over its own guarded memory.
class BufferCanvas {
public:
    BufferCanvas(TBitDepth Depth, int32_t Width, int32_t Height, bool BottomUp = false,
                 uint8_t Fill = 0)
        : Memory(BufferBytes(Depth, Width, Height), Fill) {
        Canvas.SetBitDepth(Depth);
        Canvas.SetWidth(Width);
        Canvas.SetHeight(Height);
        Canvas.SetBottomUp(BottomUp);
        Canvas.SetBits(Memory.Data());
    }

    GuardedBuffer Memory;
    TDIBCanvas Canvas;
};

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

// Canvas coordinates of every non-zero pixel.
inline PixelSet NonZeroPixels(const TDIBCanvas& Canvas) {
    PixelSet Result;
    for (int32_t Y = 0; Y < Canvas.Height(); ++Y)
        for (int32_t X = 0; X < Canvas.Width(); ++X)
            if (Canvas.Pixels(X, Y) != 0)
                Result.insert({X, Y});
    return Result;
}

// FNV-1a over the canvas's whole buffer: pins a seeded frame in one number.
inline uint64_t CanvasHash(const TDIBCanvas& Canvas) {
    uint64_t Hash = 14695981039346656037ull;
    for (int32_t I = 0; I < Canvas.BufferSize(); ++I)
        Hash = (Hash ^ Canvas.Bits()[I]) * 1099511628211ull;
    return Hash;
}

} // namespace nivora::canvastest
