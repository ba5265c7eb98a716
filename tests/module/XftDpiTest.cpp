// The desktop's DPI as its resource string gives it to every X client.
#include "module/x11/X11Window.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(XftDpiTest, TheResourcesWholeDots) {
    const struct {
        const char* Resources;
        std::optional<int32_t> Dpi;
    } Cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xft.antialias:\t1\nXft.dpi:\t144.5\nXft.hinting:\t1\n", 144},
        {"Xft.dpi: 96", 96},
        {"*.dpi:\t192\n", std::nullopt},
        {"Xft.dpix:\t192\n", std::nullopt},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t192px\n", std::nullopt},
        {"", std::nullopt},
        {"xterm*font: fixed\n", std::nullopt},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TX11Window::XftDpi(C.Resources), C.Dpi) << C.Resources;
}

} // namespace
} // namespace nivora
