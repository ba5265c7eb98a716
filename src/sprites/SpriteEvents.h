#pragma once

#include "platform/core/Object.h"

#include <functional>

namespace nivora {

class TCanvas;
class TDIBCanvas;
class TSprite;

enum TDirection : uint8_t { dirForward, dirBackward };

using TSpriteEvent = std::function<void(TObject* Sender, TSprite* ASprite)>;
using TCollisionEvent = std::function<void(TObject* Sender, TSprite* Sprite1, TSprite* Sprite2)>;
// The platform canvas and the pixel canvas of the same off-screen bitmap.
using TCanvasEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, TDIBCanvas* ADibCanvas)>;

} // namespace nivora
