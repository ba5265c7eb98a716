#include "platform/graphics/Bitmap.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/system/FileBytes.h"

namespace nivora {

void TBitmap::LoadFromFile(const std::string& FileName) {
    const std::vector<uint8_t> Bytes = ReadFileBytes(FileName);
    TBitmap Loaded;
    DecodeBitmapFile(Bytes.data(), Bytes.size(), Loaded);
    Loaded.FTransparent = FTransparent;
    Swap(Loaded);
}

void TBitmap::LoadFromResourceName(const std::string& ResName) {
    throw EResNotFound(ResName);
}

} // namespace nivora
