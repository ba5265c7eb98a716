#include "platform/posix/graphics/PngFile.h"

#include "platform/core/Exceptions.h"

#include <png.h>

#include <cstring>

namespace nivora {

void WritePngFile(const std::string& Path, int32_t Width, int32_t Height, const uint8_t* Rgb,
                  std::ptrdiff_t Stride) {
    png_image Image;
    std::memset(&Image, 0, sizeof Image);
    Image.version = PNG_IMAGE_VERSION;
    Image.width = static_cast<png_uint_32>(Width);
    Image.height = static_cast<png_uint_32>(Height);
    Image.format = PNG_FORMAT_RGB;
    if (Width <= 0 || Height <= 0 ||
        png_image_write_to_file(&Image, Path.c_str(), 0, Rgb, static_cast<png_int_32>(Stride),
                                nullptr) == 0) {
        const std::string Why = Image.message[0] != '\0' ? Image.message : "no pixels";
        png_image_free(&Image);
        throw Exception("Cannot write " + Path + ": " + Why);
    }
}

} // namespace nivora
