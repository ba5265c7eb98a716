// The saver's frame with each step putting back only what the last one drew, and the window
// getting only what changed: step for step the same bytes as the frame drawn whole, and the
// window, after every copy, the same as the frame, through a new picture, other monitor
// areas, a resize and a new storm on the way.
#include "PinnedFrame.h"
#include "platform/core/Random.h"
#include "platform/graphics/MemoryBuffer.h"
#include "platform/system/ScreenPresence.h"
#include "scene/SaverScene.h"
#include "sprites/SpriteSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace nivora {
namespace {

class TSixtyHertz : public IScreenPresence {
public:
    bool Seen() override { return true; }
    int32_t RefreshRate() override { return 60; }
};

// The window as the copies leave it: all of the frame for a whole copy, only the rectangles
// for a partial one.
class TWindowMirror : public TMemoryBuffer {
public:
    explicit TWindowMirror(const TDIBCanvas& Frame) : FFrame(Frame) {}

    void Present(int32_t Width, int32_t Height) override {
        TMemoryBuffer::Present(Width, Height);
        Shown.assign(FFrame.Bits(), FFrame.Bits() + FFrame.BufferSize());
        ++WholeCopies;
    }
    void PresentRects(int32_t Width, int32_t Height, const std::vector<TRect>& Rects) override {
        TMemoryBuffer::PresentRects(Width, Height, Rects);
        ++PartialCopies;
        // A window that never got a whole frame shows nothing of it.
        Shown.resize(static_cast<std::size_t>(FFrame.BufferSize()));
        for (const TRect& R : Rects) {
            ASSERT_TRUE(R.Left >= 0 && R.Top >= 0 && R.Right <= Width && R.Bottom <= Height &&
                        R.Left < R.Right && R.Top < R.Bottom);
            for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
                std::memcpy(Shown.data() + Y * FFrame.RowBytes16() + R.Left * 2,
                            FFrame.Bits() + Y * FFrame.RowBytes16() + R.Left * 2,
                            static_cast<std::size_t>(R.Right - R.Left) * 2);
            CopiedPixels += int64_t{R.Right - R.Left} * (R.Bottom - R.Top);
        }
    }
    std::size_t MostPresentRects() const override { return Most; }
    bool ShowsTheFrame() const {
        return Shown.size() == static_cast<std::size_t>(FFrame.BufferSize()) &&
               std::memcmp(Shown.data(), FFrame.Bits(), Shown.size()) == 0;
    }

    std::vector<uint8_t> Shown;
    std::size_t Most = std::numeric_limits<std::size_t>::max();
    int32_t WholeCopies = 0;
    int32_t PartialCopies = 0;
    int64_t CopiedPixels = 0;

private:
    const TDIBCanvas& FFrame;
};

struct TSize {
    int32_t Width, Height;
};

// The saver's scene on a surface of memory, from the random sequence's start, one 5 ms step
// at a time with a copy to the window every 60 Hz refresh. Each run keeps a random sequence
// of its own, so two runs can take turns.
class TSaverRun {
public:
    TSaverRun(bool Tracking, TSize Size, int32_t Scale, std::size_t Most, TStormType Kind = stSnow)
        : FScale(Scale) {
        SetRandSeed(0);
        TSaverScene::SetUpSurface(Surface);
        Surface.SetDamageTracking(Tracking);
        auto Owned = std::make_unique<TWindowMirror>(Surface.DIBCanvas());
        Window = Owned.get();
        Window->Most = Most;
        Surface.SetBuffer(std::move(Owned));
        Surface.SetPresence(std::make_unique<TSixtyHertz>());
        Surface.SetClock([this] { return Now; });
        Surface.SetBounds(0, 0, Size.Width, Size.Height);
        Surface.BeforeSpriteRender = [this](TObject*, TCanvas* Canvas, TDIBCanvas* Dib) {
            Scene.DrawBackdrop(*Canvas, *Dib);
        };
        Scene.SetPicture(*Picture);
        Scene.Storm().SetStormType(Kind);
        Scene.Storm().SetScale(Scale);
        // As dense as the saver's 700 flakes over 1366 x 768.
        const int64_t Area = int64_t{Size.Width / Scale} * (Size.Height / Scale);
        Scene.Storm().SetParticles(static_cast<int32_t>(700 * Area / (1366 * 768)));
        Scene.StartStorm(Size.Width / Scale, Size.Height / Scale);
        HoldGusts();
        FSeed = RandSeed();
    }

    // Settling snow in strong steady gusts: it lands, drifts and is lifted again at once.
    void HoldGusts() {
        for (TSettlingStorm* Storm : Scene.SettlingStorms())
            Storm->HoldWind(wsGusts, 300);
    }

    // One step, with the event of that step first.
    void Step(int32_t Number, TSize Resized) {
        SetRandSeed(FSeed);
        Events(Number, Resized);
        const int32_t Copies = Window->PresentCount();
        Surface.RenderFrame();
        Now += 5;
        Copied = Window->PresentCount() != Copies;
        FSeed = RandSeed();
    }

private:
    // What happens to the saver on the way, at the same steps in every run.
    void Events(int32_t Step, TSize Resized) {
        switch (Step) {
        case 30:
            Scene.SetPicture(*OtherPicture);
            break;
        case 50: {
            // Two monitors side by side.
            const TRect B = Surface.BoundsRect();
            const int32_t Half = (B.Right - B.Left) / 2;
            Scene.SetBackdropAreas(
                {TRect{0, 0, Half, B.Bottom - B.Top}, TRect{Half, 7, B.Right - B.Left, 51}});
            break;
        }
        case 70:
            Surface.SetBounds(0, 0, Resized.Width, Resized.Height);
            break;
        case 90:
            Scene.RestartStorm(Resized.Width / FScale, Resized.Height / FScale);
            HoldGusts();
            break;
        default:
            break;
        }
    }

    int32_t FScale;
    uint32_t FSeed = 0;

public:
    uint32_t Now = 1000;
    bool Copied = false;
    TWindowMirror* Window = nullptr;
    std::unique_ptr<TBitmap> Picture = pinnedframe::MakePicture();
    std::unique_ptr<TBitmap> OtherPicture = [] {
        auto B = std::make_unique<TBitmap>();
        B->SetPixelFormat(pf16bit);
        B->SetSize(333, 250);
        for (int32_t Y = 0; Y < B->Height(); ++Y)
            for (int32_t X = 0; X < B->Width(); ++X) {
                const auto V = static_cast<uint16_t>(X * 97 + Y * 13);
                std::memcpy(B->ScanLine(Y) + 2 * X, &V, 2);
            }
        return B;
    }();
    TScoped<TSpriteSurface> Surface{nullptr};
    TSaverScene Scene{nullptr, Surface};
};

class DamageFrameTest : public ::testing::Test {
protected:
    DamageFrameTest() : SavedSeed(RandSeed()) {}
    ~DamageFrameTest() override { SetRandSeed(SavedSeed); }
    uint32_t SavedSeed;
};

TEST_F(DamageFrameTest, EveryStepMatchesTheWholeRedrawAndTheWindowMatchesTheFrame) {
    struct TCase {
        TSize Size;
        int32_t Scale;
        TSize Resized;
        // The most rectangles the window takes in one copy.
        std::size_t Most;
    };
    constexpr std::size_t Any = std::numeric_limits<std::size_t>::max();
    // Odd sizes: the surface keeps a multiple of 4 columns, the storm the odd area.
    const TCase Cases[] = {
        {{1366, 768}, 1, {1023, 601}, Any}, {{637, 411}, 1, {901, 389}, Any},
        {{1283, 722}, 2, {770, 815}, Any},  {{961, 543}, 3, {499, 700}, Any},
        {{1366, 768}, 1, {1023, 601}, 600}, // now and then whole
    };
    constexpr int32_t Steps = 110;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Size.Width << " x " << C.Size.Height << " at scale "
                                        << C.Scale << ", " << C.Most << " rectangles a copy");
        TSaverRun Whole(false, C.Size, C.Scale, C.Most);
        TSaverRun Tracked(true, C.Size, C.Scale, C.Most);
        const TDIBCanvas& Reference = Whole.Surface.DIBCanvas();
        const TDIBCanvas& Frame = Tracked.Surface.DIBCanvas();
        int64_t SteadyPixels = 0;
        int32_t SteadyCopies = 0;
        for (int32_t Step = 0; Step < Steps; ++Step) {
            SCOPED_TRACE(Step);
            Whole.Step(Step, C.Resized);
            const int32_t WholeBefore = Tracked.Window->WholeCopies;
            const int64_t PixelsBefore = Tracked.Window->CopiedPixels;
            Tracked.Step(Step, C.Resized);
            ASSERT_EQ(Frame.BufferSize(), Reference.BufferSize());
            ASSERT_EQ(std::memcmp(Frame.Bits(), Reference.Bits(),
                                  static_cast<std::size_t>(Frame.BufferSize())),
                      0);
            if (!Tracked.Copied)
                continue;
            ASSERT_TRUE(Tracked.Window->ShowsTheFrame());
            ASSERT_LE(Tracked.Window->PresentedRects().size(), C.Most);
            if (Step > 3 && Step < 30 && C.Most == Any) {
                EXPECT_EQ(Tracked.Window->WholeCopies, WholeBefore) << "nothing new to show whole";
                SteadyPixels += Tracked.Window->CopiedPixels - PixelsBefore;
                ++SteadyCopies;
            }
        }
        EXPECT_EQ(Whole.Window->PartialCopies, 0);
        EXPECT_GE(Tracked.Window->WholeCopies, 4) << "first, picture, areas, resize";
        EXPECT_EQ(Frame.Width(), C.Resized.Width / 4 * 4);
        if (C.Most != Any) {
            // Some copies had too many rectangles and went whole.
            EXPECT_GT(Tracked.Window->PartialCopies, 0);
            EXPECT_GT(Tracked.Window->WholeCopies, 4);
            continue;
        }
        // A copy takes the snow's few pixels, not the frame.
        ASSERT_GT(SteadyCopies, 0);
        EXPECT_LT(SteadyPixels / SteadyCopies, int64_t{Frame.Width()} * Frame.Height() / 4)
            << SteadyPixels / SteadyCopies << " pixels a copy";
    }
}

// The same for snow that settles: the pack drawn into the backdrop and put back with the
// flakes is, step for step, what a whole redraw gives, at scales 1 and 2.
TEST_F(DamageFrameTest, SettlingSnowMatchesTheWholeRedrawStepForStep) {
    struct TCase {
        TSize Size;
        int32_t Scale;
        TSize Resized;
    };
    const TCase Cases[] = {{{637, 211}, 1, {501, 189}}, {{770, 301}, 2, {641, 255}}};
    constexpr int32_t Steps = 400;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << C.Size.Width << " x " << C.Size.Height << " at scale " << C.Scale);
        TSaverRun Whole(false, C.Size, C.Scale, std::numeric_limits<std::size_t>::max(),
                        stSettling);
        TSaverRun Tracked(true, C.Size, C.Scale, std::numeric_limits<std::size_t>::max(),
                          stSettling);
        const TDIBCanvas& Reference = Whole.Surface.DIBCanvas();
        const TDIBCanvas& Frame = Tracked.Surface.DIBCanvas();
        for (int32_t Step = 0; Step < Steps; ++Step) {
            SCOPED_TRACE(Step);
            Whole.Step(Step, C.Resized);
            Tracked.Step(Step, C.Resized);
            ASSERT_EQ(Frame.BufferSize(), Reference.BufferSize());
            ASSERT_EQ(std::memcmp(Frame.Bits(), Reference.Bits(),
                                  static_cast<std::size_t>(Frame.BufferSize())),
                      0);
            if (Tracked.Copied) {
                ASSERT_TRUE(Tracked.Window->ShowsTheFrame());
            }
        }
        ASSERT_EQ(Tracked.Scene.SettlingStorms().size(), 1u);
        EXPECT_GT(Tracked.Scene.SettlingStorms()[0]->PackMass(), 0) << "snow lies";
    }
}

} // namespace
} // namespace nivora
