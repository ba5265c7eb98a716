// The scene behind the snow is stretched once and copied into later frames: every frame
// must still be the picture stretched over that frame, whatever changed since.
#include "sprites/SceneBackdrop.h"
#include "platform/graphics/MemoryBuffer.h"
#include "sprites/StretchedPicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace nivora {
namespace {

// No two neighbouring pixels alike, so a wrong scale or offset shows.
std::unique_ptr<TBitmap> Picture(int32_t Width, int32_t Height, uint16_t Salt) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf16bit);
    B->SetSize(Width, Height);
    for (int32_t Y = 0; Y < Height; ++Y)
        for (int32_t X = 0; X < Width; ++X) {
            const auto V = static_cast<uint16_t>(Y * 131 + X * 7 + Salt);
            std::memcpy(B->ScanLine(Y) + 2 * X, &V, 2);
        }
    return B;
}

// A frame buffer of the surface's kind with a pixel canvas over it.
struct TFrame {
    TFrame(int32_t Width, int32_t Height) {
        Dib.SetBitDepth(bd16);
        Dib.SetWidth(Width);
        Dib.SetHeight(Height);
        Dib.SetBits(Buffer.Build(pf16bit, Width, Height, Dib.BufferSize(), nullptr));
    }
    std::vector<uint16_t> Pixels() const {
        std::vector<uint16_t> P(static_cast<std::size_t>(Dib.BufferSize()) / 2);
        std::memcpy(P.data(), Dib.Bits(), P.size() * 2);
        return P;
    }
    TMemoryBuffer Buffer;
    TDIBCanvas Dib;
};

TEST(SceneBackdropTest, EveryFrameIsThePictureStretchedOverIt) {
    auto First = Picture(64, 40, 0);
    auto Second = Picture(64, 40, 999);
    TSceneBackdrop Backdrop;
    TFrame Small(96, 50), Large(160, 90);
    // What happens before each frame, and the picture that frame must show.
    struct Step {
        const char* What;
        TFrame* Frame;
        const TBitmap* Shown;
        bool ScribbleFirst; // sprites drew over the last frame
    };
    const Step Steps[] = {
        {"first frame", &Small, First.get(), false},
        {"next frame over the last one's snow", &Small, First.get(), true},
        {"a larger frame", &Large, First.get(), true},
        {"another picture", &Large, Second.get(), true},
        {"back to the first picture and size", &Small, First.get(), true},
    };
    for (const Step& S : Steps) {
        if (S.ScribbleFirst)
            S.Frame->Dib.Fill(0xFFFF);
        Backdrop.Draw(*S.Frame->Buffer.Canvas(), S.Frame->Dib, *S.Shown);
        EXPECT_EQ(S.Frame->Pixels(),
                  StretchedPicture(S.Frame->Dib.Width(), S.Frame->Dib.Height(), *S.Shown))
            << S.What;
    }
}

TEST(SceneBackdropTest, PictureChangedInPlaceShowsOnceInvalidated) {
    auto Scene = Picture(64, 40, 0);
    TSceneBackdrop Backdrop;
    TFrame Frame(96, 50);
    Backdrop.Draw(*Frame.Buffer.Canvas(), Frame.Dib, *Scene);
    // Same object, same size and memory: only the owner knows it changed.
    const auto Replacement = Picture(64, 40, 4321);
    std::memcpy(Scene->Bits(), Replacement->Bits(), Scene->ImageSize());
    Backdrop.Invalidate();
    Frame.Dib.Fill(0);
    Backdrop.Draw(*Frame.Buffer.Canvas(), Frame.Dib, *Scene);
    EXPECT_EQ(Frame.Pixels(), StretchedPicture(96, 50, *Replacement));
}

// The surface no longer blanks the saver's frames: the backdrop's own black must hide the
// last frame's snow even where there is nothing to stretch.
TEST(SceneBackdropTest, WithoutAPictureEveryFrameIsBlack) {
    const TBitmap Empty;
    TSceneBackdrop Backdrop;
    TFrame Frame(96, 50);
    for (int Shown = 0; Shown < 2; ++Shown) {
        Frame.Dib.Fill(0xFFFF);
        Backdrop.Draw(*Frame.Buffer.Canvas(), Frame.Dib, Empty);
        EXPECT_EQ(Frame.Pixels(), std::vector<uint16_t>(96 * 50, 0)) << "frame " << Shown;
    }
}

} // namespace
} // namespace nivora
