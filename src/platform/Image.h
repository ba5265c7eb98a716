#pragma once

#include "platform/Bitmap.h"
#include "platform/Control.h"

#include <memory>

namespace nivora {

// A control that shows a picture. So far it only holds the picture; drawing it comes with
// the forms that show one.
class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner) : TControl(AOwner), FPicture(std::make_unique<TBitmap>()) {}

    TBitmap& Picture() { return *FPicture; }
    const TBitmap& Picture() const { return *FPicture; }

private:
    std::unique_ptr<TBitmap> FPicture;
};

} // namespace nivora
