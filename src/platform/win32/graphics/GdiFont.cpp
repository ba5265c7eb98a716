#include "platform/win32/graphics/GdiFont.h"

namespace nivora {

HFONT CreateGdiFont(const TFont& Font, BYTE Quality) {
    BYTE Pitch = DEFAULT_PITCH;
    if (Font.Pitch == fpFixed)
        Pitch = FIXED_PITCH;
    else if (Font.Pitch == fpVariable)
        Pitch = VARIABLE_PITCH;
    return CreateFontA(Font.Height, 0, 0, 0, Font.Bold() ? FW_BOLD : FW_NORMAL,
                       (Font.Style & fsItalic) != 0, (Font.Style & fsUnderline) != 0,
                       (Font.Style & fsStrikeOut) != 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, Quality, Pitch | FF_DONTCARE, Font.Name.c_str());
}

} // namespace nivora
