#include "platform/win32/graphics/GdiFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace nivora;

namespace {

bool UnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// Whether the font's name table holds Name, in single bytes or in UTF-16 big-endian.
bool NameTableHolds(HDC DC, const std::string& Name) {
    constexpr DWORD NameTable = 0x656D616E; // "name", as GetFontData wants the tag
    const DWORD Size = GetFontData(DC, NameTable, 0, nullptr, 0);
    if (Size == GDI_ERROR || Size == 0)
        return false;
    std::vector<char> Data(Size);
    GetFontData(DC, NameTable, 0, Data.data(), Size);
    std::string Wide;
    for (const char Ch : Name) {
        Wide += '\0';
        Wide += Ch;
    }
    const auto Holds = [&](const std::string& S) {
        return std::search(Data.begin(), Data.end(), S.begin(), S.end()) != Data.end();
    };
    return Holds(Name) || Holds(Wide);
}

} // namespace

// The labels ask for "Arial"; Wine has none, and the prefixes the scripts make stand a
// metric-compatible font in for it.
TEST(ArialFontTest, ArialIsARealFontWithArialsMetrics) {
    HDC DC = CreateCompatibleDC(nullptr);
    TFont Font;
    Font.Name = "Arial";
    Font.Height = -20;
    HFONT Made = CreateGdiFont(Font);
    HGDIOBJ Old = SelectObject(DC, Made);
    char Face[LF_FACESIZE] = {};
    GetTextFaceA(DC, sizeof Face, Face);
    EXPECT_STREQ(Face, "Arial");
    EXPECT_TRUE(NameTableHolds(DC, UnderWine() ? "Liberation Sans" : "Arial"));
    SelectObject(DC, Old);
    DeleteObject(Made);
    DeleteDC(DC);
}
