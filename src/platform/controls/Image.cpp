#include "platform/controls/Image.h"

#include <numeric>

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

void TImage::ChangeScale(int32_t M, int32_t D) {
    if (M == D || M <= 0 || D <= 0)
        return;
    const int64_t NewM = int64_t{FScaleM} * M;
    const int64_t NewD = int64_t{FScaleD} * D;
    const int64_t Common = std::gcd(NewM, NewD);
    FScaleM = static_cast<int32_t>(NewM / Common);
    FScaleD = static_cast<int32_t>(NewD / Common);
    TControl::ChangeScale(M, D);
    AdjustSize();
    Invalidate();
}

int32_t TImage::ShownWidth() const {
    return MulDiv(FPicture->Width(), FScaleM, FScaleD);
}

int32_t TImage::ShownHeight() const {
    return MulDiv(FPicture->Height(), FScaleM, FScaleD);
}

void TImage::AdjustSize() {
    if (FAutoSize && !FPicture->Empty())
        SetBounds(Left(), Top(), ShownWidth(), ShownHeight());
}

TRect TImage::DestRect() const {
    const TRect Client = ClientRect();
    if (FStretch)
        return Client;
    int32_t X = Client.Left;
    int32_t Y = Client.Top;
    if (FCenter) {
        X += (Client.Right - Client.Left - ShownWidth()) / 2;
        Y += (Client.Bottom - Client.Top - ShownHeight()) / 2;
    }
    return TRect{X, Y, X + ShownWidth(), Y + ShownHeight()};
}

void TImage::Paint() {
    if (!FPicture->Empty())
        Canvas()->StretchDraw(DestRect(), *FPicture);
}

} // namespace nivora
