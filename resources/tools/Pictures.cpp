/*
 * Chains painting, colour reduction and file writing to produce the finished bytes of the
 * pictures, and formats the snow profile as source text.
 */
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
    // The size comes from the constants, not from the image, so PaintScene must return exactly
    // that many pixels.
    return WriteBmp565(SceneWidth, SceneHeight, Quantize565(PaintScene()));
}

std::string SceneProfileSource() {
    const std::vector<int16_t> Rows = SceneProfile();
    std::string Text =
        "// Made by MakePictures beside scene.bmp: the row under the last that snow\n"
        "// may take in each of the scene's columns.\n";
    // The last row is tested first: with 20 rows, I = 19 also ends a line of ten but must get no
    // comma.
    for (std::size_t I = 0; I < Rows.size(); ++I)
        Text += std::to_string(Rows[I]) + (I + 1 == Rows.size() ? "\n"
                                           : I % 10 == 9        ? ",\n"
                                                                : ", ");
    return Text;
}

std::vector<uint8_t> BannerBmp() {
    return WriteBmp8(BannerImage());
}

std::vector<uint8_t> DonationGif() {
    return WriteGif(DonationImage());
}

} // namespace nivora::pictures
