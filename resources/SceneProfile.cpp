#include "SceneProfile.h"

namespace nivora {

namespace {

constexpr int16_t Rows[] = {
#include "scene-profile.inc"
};

} // namespace

std::span<const int16_t> BuiltInSceneProfile() {
    return Rows;
}

} // namespace nivora
