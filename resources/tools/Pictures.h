#pragma once

#include "Quantize.h"
#include "RgbImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nivora::pictures {

// The program's built-in pictures. Each is painted the same way on every run.
constexpr int32_t SceneWidth = 1024;
constexpr int32_t SceneHeight = 709;
constexpr int32_t BannerWidth = 247;
constexpr int32_t BannerHeight = 86;
constexpr int32_t DonationWidth = 120;
constexpr int32_t DonationHeight = 96;

// A winter night: sky, moon, hills, pines and a cabin with lit windows.
TRgbImage PaintScene();
// Where snow stops in each column of the scene: the row of the highest of the near ground,
// the cabin's roof, the near pines' tiers and the fence's rails. Flakes pass in front of
// the far hills.
std::vector<int16_t> SceneProfile();
// The profile as the lines of a C++ array's initialiser, ten rows a line.
std::string SceneProfileSource();
// The product's name over a small snowy landscape.
TRgbImage PaintBanner();
// A cup of cocoa with a heart, and the word "Donate".
TRgbImage PaintDonation();

TIndexedImage BannerImage();
TIndexedImage DonationImage();

// The files as they are linked into the program.
std::vector<uint8_t> SceneBmp();
std::vector<uint8_t> BannerBmp();
std::vector<uint8_t> DonationGif();
// The program's icon in 16, 32 and 48 pixels.
std::vector<uint8_t> IconIco();

} // namespace nivora::pictures
