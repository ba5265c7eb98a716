#include "raster/DIBCanvas.h"

#include "platform/system/PageMemory.h"
#include "raster/EInvalidWidth.h"

#include <limits>

namespace nivora {

namespace {

// Derived sizes that would not fit the 32-bit fields are kept at 0, so an owner that
// sizes its buffer from them gets nothing rather than a wrapped, too-small buffer.
int32_t Fit32(int64_t Value) {
    if (Value < std::numeric_limits<int32_t>::min() || Value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(Value);
}

} // namespace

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

void TDIBCanvas::UpdateSizes() {
    FRowBytes16 = Fit32(int64_t{FWidth} * 2);
    const int64_t Pixels = int64_t{FWidth} * FHeight;
    const int64_t Bytes = FBitDepth == bd8 ? Pixels : Pixels * 2;
    const bool Fits = Fit32(Bytes) == Bytes;
    FPixelCount = Fits ? static_cast<int32_t>(Pixels) : 0;
    FBufferSize = Fits ? static_cast<int32_t>(Bytes) : 0;
}

TRect TDIBCanvas::BoundsRect() const {
    // Saturates instead of wrapping for a width or height of INT32_MIN.
    auto last = [](int32_t N) { return N == std::numeric_limits<int32_t>::min() ? N : N - 1; };
    return TRect{0, 0, last(FWidth), last(FHeight)};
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
