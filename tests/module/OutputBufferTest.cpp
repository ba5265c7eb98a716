// The frames' way to an output as every display part gets it: only what changed is converted
// and put, what a busy image kept back goes with the next frame, and a new size or an
// exposed output goes whole.
#include "module/OutputBuffer.h"

#include "text/SmoothText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nivora {
namespace {

// An image in memory that records each put.
class TFakeImage : public IDisplayImage {
public:
    TFakeImage(int32_t Width, int32_t Height) { Resize(Width, Height); }
    void Resize(int32_t Width, int32_t Height) {
        W = Width;
        H = Height;
        Pixels.assign(static_cast<std::size_t>(W) * H * 4, 0);
    }
    TVisualFormat Format() const override { return {}; }
    int32_t Width() const override { return W; }
    int32_t Height() const override { return H; }
    bool Busy() const override { return IsBusy; }
    bool Prepare() override { return true; }
    uint8_t* Data() override { return Pixels.data(); }
    std::ptrdiff_t Stride() const override { return std::ptrdiff_t{W} * 4; }
    bool Put(const std::vector<TRect>& Parts, bool Whole) override {
        Puts.push_back(Whole ? std::vector<TRect>{} : Parts);
        Wholes.push_back(Whole);
        return true;
    }
    uint32_t At(int32_t X, int32_t Y) const {
        uint32_t V;
        std::memcpy(&V, Pixels.data() + (static_cast<std::size_t>(Y) * W + X) * 4, 4);
        return V;
    }

    int32_t W = 0, H = 0;
    bool IsBusy = false;
    std::vector<uint8_t> Pixels;
    std::vector<std::vector<TRect>> Puts;
    std::vector<bool> Wholes;
};

class OutputBufferTest : public ::testing::Test {
protected:
    OutputBufferTest() : Image(8, 6), Buffer(Image, SmoothTextEngine()) {
        Frame = static_cast<uint8_t*>(Buffer.Build(pf16bit, 8, 6, 8 * 2 * 6, nullptr));
    }
    void Paint(int32_t X, int32_t Y, uint16_t Rgb16) {
        std::memcpy(Frame + Y * 16 + X * 2, &Rgb16, 2);
    }

    TFakeImage Image;
    TOutputBuffer Buffer;
    uint8_t* Frame = nullptr;
};

TEST_F(OutputBufferTest, TheFirstFrameGoesWholeThenOnlyWhatChanged) {
    ASSERT_NE(Frame, nullptr);
    Buffer.PresentRects(8, 6, {TRect{0, 0, 1, 1}});
    ASSERT_EQ(Image.Wholes, std::vector<bool>{true});
    Paint(3, 2, 0xFFFF);
    Buffer.PresentRects(8, 6, {TRect{3, 2, 4, 3}});
    ASSERT_EQ(Image.Puts.size(), 2u);
    EXPECT_FALSE(Image.Wholes[1]);
    EXPECT_EQ(Image.Puts[1], (std::vector<TRect>{TRect{3, 2, 4, 3}}));
    EXPECT_EQ(Image.At(3, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(OutputBufferTest, WhatABusyImageKeptBackGoesWithTheNextFrame) {
    Buffer.Present(8, 6);
    Image.IsBusy = true;
    Paint(1, 1, 0xFFFF);
    Buffer.PresentRects(8, 6, {TRect{1, 1, 2, 2}});
    EXPECT_EQ(Image.Puts.size(), 1u);
    EXPECT_EQ(Image.At(1, 1), 0u); // nothing written while busy
    Image.IsBusy = false;
    Paint(5, 4, 0xFFFF);
    Buffer.PresentRects(8, 6, {TRect{5, 4, 6, 5}});
    ASSERT_EQ(Image.Puts.size(), 2u);
    EXPECT_EQ(Image.Puts[1], (std::vector<TRect>{TRect{1, 1, 2, 2}, TRect{5, 4, 6, 5}}));
    EXPECT_EQ(Image.At(1, 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(OutputBufferTest, ANewSizeOrAnExposedOutputGoesWhole) {
    Buffer.Present(8, 6);
    Image.Resize(10, 6);
    Buffer.PresentRects(8, 6, {TRect{0, 0, 1, 1}});
    Buffer.Invalidate();
    Buffer.PresentRects(8, 6, {TRect{0, 0, 1, 1}});
    Buffer.PresentRects(8, 6, {TRect{0, 0, 1, 1}});
    EXPECT_EQ(Image.Wholes, (std::vector<bool>{true, true, true, false}));
}

} // namespace
} // namespace nivora
