#include "platform/graphics/GraphicsHalf.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/BitmapFile.h"

namespace nivora {

void TBitmap::LoadFromFile(const std::string& FileName,
                           const std::function<void(TBitmap&)>& Finish) {
    const std::shared_ptr<TBitmap> Loaded =
        LoadBitmapFile(FileName, DecodePictureFile, OpenDiskFile, FileReadLimit, Finish);
    Loaded->FTransparent = FTransparent;
    Swap(*Loaded);
}

void TBitmap::LoadFromResourceName(const std::string& ResName) {
    throw EResNotFound(ResName);
}

} // namespace nivora
