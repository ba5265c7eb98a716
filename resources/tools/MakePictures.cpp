// Writes the program's built-in pictures into the folder given as the only argument:
// scene.bmp with its surface for settling snow (scene-profile.inc), banner.bmp, donate.gif
// and snowsaver.ico.
#include "Pictures.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool Save(const std::string& Path, const std::vector<uint8_t>& Bytes) {
    std::ofstream File(Path, std::ios::binary | std::ios::trunc);
    File.write(reinterpret_cast<const char*>(Bytes.data()),
               static_cast<std::streamsize>(Bytes.size()));
    File.close();
    if (!File) {
        std::fprintf(stderr, "MakePictures: cannot write %s\n", Path.c_str());
        return false;
    }
    return true;
}

std::vector<uint8_t> ToBytes(const std::string& Text) {
    return {Text.begin(), Text.end()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakePictures OUTPUT-FOLDER\n");
        return 2;
    }
    using namespace nivora::pictures;
    const std::string Folder = std::string(argv[1]) + "/";
    const bool Ok = Save(Folder + "scene.bmp", SceneBmp()) &&
                    Save(Folder + "scene-profile.inc", ToBytes(SceneProfileSource())) &&
                    Save(Folder + "banner.bmp", BannerBmp()) &&
                    Save(Folder + "donate.gif", DonationGif()) &&
                    Save(Folder + "snowsaver.ico", IconIco());
    return Ok ? 0 : 1;
}
