#pragma once

// Windows bitmap files of the tests' own: a 16-bit 5-6-5 picture as the saver's reader takes
// it, written where a test wants it.
#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace nivora::bmpfixture {

inline void Put(std::vector<uint8_t>& B, uint32_t V, int Bytes) {
    for (int I = 0; I < Bytes; ++I)
        B.push_back(static_cast<uint8_t>(V >> (8 * I)));
}

// Picture must be pf16bit.
inline std::vector<uint8_t> Bmp16(const TBitmap& Picture) {
    const uint32_t Row = (static_cast<uint32_t>(Picture.Width()) * 2 + 3) & ~3u;
    const uint32_t Offset = 14 + 40 + 12;
    std::vector<uint8_t> B;
    B.push_back('B');
    B.push_back('M');
    Put(B, Offset + Row * static_cast<uint32_t>(Picture.Height()), 4);
    Put(B, 0, 4);
    Put(B, Offset, 4);
    Put(B, 40, 4);
    Put(B, static_cast<uint32_t>(Picture.Width()), 4);
    Put(B, static_cast<uint32_t>(Picture.Height()), 4);
    Put(B, 1, 2);
    Put(B, 16, 2);
    Put(B, 3, 4); // bit fields
    Put(B, Row * static_cast<uint32_t>(Picture.Height()), 4);
    Put(B, 2835, 4);
    Put(B, 2835, 4);
    Put(B, 0, 4);
    Put(B, 0, 4);
    Put(B, 0xF800, 4);
    Put(B, 0x07E0, 4);
    Put(B, 0x001F, 4);
    for (int32_t Y = Picture.Height() - 1; Y >= 0; --Y) {
        const uint8_t* Line = Picture.ScanLine(Y);
        B.insert(B.end(), Line, Line + Picture.Width() * 2);
        B.resize(B.size() + (Row - static_cast<uint32_t>(Picture.Width()) * 2), 0);
    }
    return B;
}

inline void Write(const std::string& Path, const std::vector<uint8_t>& Bytes) {
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()),
               static_cast<std::streamsize>(Bytes.size()));
}

} // namespace nivora::bmpfixture
