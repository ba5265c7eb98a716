#include "Pictures.h"

#include "BmpWriter.h"
#include "GifWriter.h"

namespace nivora::pictures {

TIndexedImage BannerImage() {
    return QuantizeToPalette(PaintBanner(), 4);
}

TIndexedImage DonationImage() {
    return QuantizeToPalette(PaintDonation(), 4);
}

std::vector<uint8_t> SceneBmp() {
    return WriteBmp565(SceneWidth, SceneHeight, Quantize565(PaintScene()));
}

std::vector<uint8_t> BannerBmp() {
    return WriteBmp8(BannerImage());
}

std::vector<uint8_t> DonationGif() {
    return WriteGif(DonationImage());
}

} // namespace nivora::pictures
