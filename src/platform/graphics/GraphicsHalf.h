#pragma once

// What every platform half provides for the graphics room: each file named below, under
// <half>/graphics/, defines what it lists. How halves are put together: platform/README.md.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GlyphCanvas.h"
#include "platform/graphics/OffscreenBuffer.h"
#include "platform/graphics/PaletteHandle.h"
#include "platform/graphics/PictureResource.h"
#include "platform/graphics/SystemPalette.h"

// Bitmap.cpp: TBitmap's LoadFromFile and LoadFromResourceName, which decode a bitmap file
// (through the system where it has a decoder) or one of the program's bitmap resources.
// GlyphCanvas.cpp: CreateGlyphCanvas, the picture the smoothed text draws its glyphs on.
// OffscreenBuffer.cpp: CreateOffscreenBuffer, the pixels a surface draws its frames into
// and their one transfer to the window.
// PaletteHandle.cpp: CreatePaletteObject and DeletePaletteObject.
// PictureResource.cpp: LoadPictureResource, a picture file among the program's resources.
// SystemPalette.cpp: SystemStaticColors, the display's static colours.
