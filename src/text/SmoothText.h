#pragma once

#include "platform/controls/Alignment.h"
#include "platform/graphics/Canvas.h"
#include "text/SmoothTextEngine.h"

#include <cstdint>
#include <string>

namespace nivora {

// The process-wide text engine, made at first use with the platform's glyph canvas; its
// cache and work pictures last as long as the process.
TSmoothTextEngine& SmoothTextEngine();

// The engine's measuring and drawing in the canvas's font, on the process-wide engine.
int32_t SmoothTextWidth(TCanvas& Canvas, const std::string& Text);
int32_t SmoothTextHeight(TCanvas& Canvas, const std::string& Text);
void DrawSmoothText(TCanvas& Canvas, int32_t X, int32_t Y, TAlignment Alignment,
                    const std::string& Text);

} // namespace nivora
