#include "platform/controls/Image.h"

namespace nivora {

TImage::TImage(TComponent* AOwner) : TControl(AOwner), FPicture(std::make_unique<TBitmap>()) {
    SetBounds(0, 0, 105, 105);
    SetParentColor(true);
}

void TImage::SetPicture(const TBitmap* Value) {
    FPicture->Assign(Value);
    PictureChanged();
}

void TImage::PictureChanged() {
    AdjustSize();
    Invalidate();
}

void TImage::SetAutoSize(bool Value) {
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    AdjustSize();
}

void TImage::SetCenter(bool Value) {
    if (Value == FCenter)
        return;
    FCenter = Value;
    Invalidate();
}

void TImage::SetStretch(bool Value) {
    if (Value == FStretch)
        return;
    FStretch = Value;
    Invalidate();
}

void TImage::AdjustSize() {
    if (FAutoSize && !FPicture->Empty())
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

TRect TImage::DestRect() const {
    const TRect Client = ClientRect();
    if (FStretch)
        return Client;
    int32_t X = Client.Left;
    int32_t Y = Client.Top;
    if (FCenter) {
        X += (Client.Right - Client.Left - FPicture->Width()) / 2;
        Y += (Client.Bottom - Client.Top - FPicture->Height()) / 2;
    }
    return TRect{X, Y, X + FPicture->Width(), Y + FPicture->Height()};
}

void TImage::Paint() {
    if (!FPicture->Empty())
        Canvas()->StretchDraw(DestRect(), *FPicture);
}

} // namespace nivora
