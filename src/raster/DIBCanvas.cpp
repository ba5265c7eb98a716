#include "raster/DIBCanvas.h"

#include "platform/graphics/ImageSize.h"
#include "platform/system/PageMemory.h"
#include "raster/EInvalidWidth.h"

#include <algorithm>
#include <optional>

namespace nivora {

TDIBCanvas::TDIBCanvas() = default;

TDIBCanvas::~TDIBCanvas() {
    FreeBits();
    ClearObjects();
}

void TDIBCanvas::SetWidth(int32_t Value) {
    if (FOwnsBits)
        return;
    if (Value % 4 > 0)
        throw EInvalidWidth();
    FWidth = Value;
    UpdateSizes();
}

void TDIBCanvas::SetHeight(int32_t Value) {
    if (FOwnsBits)
        return;
    FHeight = Value;
    UpdateSizes();
}

void TDIBCanvas::SetBitDepth(TBitDepth Value) {
    FBitDepth = Value;
    FBytesPerPixel = Value == bd8 ? 1 : 2;
    UpdateSizes();
}

// Sizes that do not fit, and those of a negative width or height, are kept at 0, so an
// owner that sizes its buffer from them gets nothing rather than a wrapped, too-small one.
void TDIBCanvas::UpdateSizes() {
    const int32_t W = std::max(FWidth, 0);
    const int32_t H = std::max(FHeight, 0);
    FRowBytes16 = PixelMemoryBytes(PixelRowBytes(W, 16, 1), 1).value_or(0);
    const std::optional<int32_t> Bytes =
        PixelMemoryBytes(PixelRowBytes(W, 8 * static_cast<int32_t>(PixelBytes()), 1), H);
    FBufferSize = Bytes.value_or(0);
    FPixelCount = Bytes ? W * H : 0;
}

void TDIBCanvas::Fill(uint16_t Color) {
    if (FBitDepth == bd8)
        FillBytes(FBits, FBufferSize, static_cast<uint8_t>(Color));
    else
        FillWords(FBits, FPixelCount, Color);
}

// The effect of 32-bit stores of the byte repeated four times, at the C library's speed.
void TDIBCanvas::FillBytes(void* Dest, int32_t Count, uint8_t Value) {
    if (Count > 0)
        std::memset(Dest, Value, static_cast<std::size_t>(Count));
}

void TDIBCanvas::FillWords(void* Dest, int32_t Count, uint16_t Value) {
    if (Count <= 0)
        return;
    auto* P = static_cast<uint8_t*>(Dest);
    const uint32_t Pair = Value * 0x00010001u;
    std::size_t Pairs = static_cast<std::size_t>(Count) / 2;
    uint8_t* Tail = P + Pairs * 4;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // The processor's string store: as fast as the C library's memset, which a repeating
    // pair of bytes cannot use.
    asm volatile("rep stosl" : "+D"(P), "+c"(Pairs) : "a"(Pair) : "memory");
#else
    for (std::size_t I = 0; I < Pairs; ++I)
        std::memcpy(P + 4 * I, &Pair, 4);
#endif
    if (Count % 2 != 0)
        std::memcpy(Tail, &Value, 2);
}

void TDIBCanvas::FreeBits() {
    if (FOwnsBits) {
        FOwnsBits = false;
        FreePages(FBits);
    }
    FBits = nullptr;
}

void TDIBCanvas::ClearObjects() {
    while (!FOwnedObjects.empty()) {
        FOwnedObjects.front().reset();
        FOwnedObjects.erase(FOwnedObjects.begin());
    }
}

} // namespace nivora
