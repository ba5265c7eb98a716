#pragma once

#include "platform/controls/Control.h"
#include "platform/graphics/Bitmap.h"

#include <memory>

namespace nivora {

// A control that shows a picture: unscaled from its top-left corner, centred (Center), or
// scaled to fill it (Stretch). AutoSize makes the control the picture's size; alignment may
// then widen it again. Where the picture does not cover the control, its parent's colour
// shows, which it takes until it is given a Color of its own.
class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);

    TBitmap& Picture() { return *FPicture; }
    const TBitmap& Picture() const { return *FPicture; }
    // A copy of Value; nullptr empties the picture.
    void SetPicture(const TBitmap* Value);
    // To be called after Picture() was changed in place: sizes the control and repaints.
    void PictureChanged();

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);

    // Where the picture goes in the client area.
    TRect DestRect() const;

    // The picture is shown scaled with the control: stretched by the same M/D.
    void ChangeScale(int32_t M, int32_t D) override;

protected:
    void Paint() override;

private:
    void AdjustSize();
    int32_t ShownWidth() const;
    int32_t ShownHeight() const;

    std::unique_ptr<TBitmap> FPicture;
    bool FAutoSize = false;
    bool FCenter = false;
    bool FStretch = false;
    // How much larger than its pixels the picture is shown: FScaleM / FScaleD.
    int32_t FScaleM = 1;
    int32_t FScaleD = 1;
};

} // namespace nivora
