#include "module/SaverModule.h"

#include "SceneProfile.h"
#include "platform/system/System.h"

#include <algorithm>
#include <cstring>

namespace nivora {

TSaverModule::TSaverModule(const TModuleOptions& Options, TSmoothTextEngine& Engine,
                           const std::function<void(TBitmap&)>& LoadBuiltInScene,
                           std::unique_ptr<IOffscreenBuffer> Buffer,
                           std::unique_ptr<IScreenPresence> Presence)
    : FCore(nullptr, FSurface, LoadBuiltInScene), FCredit(Engine) {
    TSaverScene::SetUpSurface(FSurface);
    if (Buffer)
        FSurface.SetBuffer(std::move(Buffer));
    if (Presence)
        FSurface.SetPresence(std::move(Presence));
    FSurface.SetShowPerformance(Options.ShowFps);
    // The figure goes on a black box: in the credit line's grey, not the default black.
    FSurface.Font().Color = clGray;
    FSurface.BeforeSpriteRender = [this](TObject*, TCanvas* Canvas, TDIBCanvas* Dib) {
        FCore.Draw(Canvas, Dib, TimeGetTime());
    };
    FCore.Scene().SetBuiltInProfile(BuiltInSceneProfile());
    FCore.Init(Options.Config);
    FCore.LoadScene(Options.Config);
    FCredit.SetCaption(FCore.Caption());
}

TSaverModule::~TSaverModule() {
    FSurface.SetActive(false);
    FSurface.BeforeSpriteRender = nullptr;
}

void TSaverModule::SetScale(int32_t Scale) {
    FCredit.SetScale(Scale);
}

void TSaverModule::SetWindowSize(int32_t Width, int32_t Height) {
    FCredit.SetWidth(Width);
    FSurface.SetBounds(0, FCredit.Height(), std::max(0, Width),
                       std::max(0, Height - FCredit.Height()));
    // Settling snow lies on the window's new bottom.
    FCore.Scene().RefitProfiles();
}

void TSaverModule::Start(int32_t DisplayWidth, int32_t DisplayHeight, bool Run, int32_t Scale) {
    FCore.Start(DisplayWidth, DisplayHeight, Scale);
    FSurface.SetActive(Run);
}

std::vector<uint8_t> TSaverModule::WindowPicture(int32_t Width, int32_t Height) {
    const std::size_t Stride = static_cast<std::size_t>(std::max(0, Width)) * 2;
    std::vector<uint8_t> Picture(Stride * static_cast<std::size_t>(std::max(0, Height)), 0);
    FCredit.SetWidth(Width);
    const uint8_t* Credit = FCredit.Pixels();
    for (int32_t Y = 0; Y < std::min(Height, FCredit.Height()); ++Y)
        std::memcpy(Picture.data() + Y * Stride, Credit + Y * FCredit.Stride(), Stride);
    const TDIBCanvas& Frame = FSurface.DIBCanvas();
    if (Frame.Bits() == nullptr || Frame.Height() <= 0)
        return Picture;
    const std::ptrdiff_t FrameStride = Frame.RowBytes16();
    const int32_t Rows = std::min(Frame.Height(), Height - FCredit.Height());
    const std::size_t Bytes = static_cast<std::size_t>(std::min(Frame.Width(), Width)) * 2;
    for (int32_t Y = 0; Y < Rows; ++Y) {
        const int32_t Row = Frame.BottomUp() ? Frame.Height() - 1 - Y : Y;
        std::memcpy(Picture.data() + (Y + FCredit.Height()) * Stride,
                    Frame.Bits() + Row * FrameStride, Bytes);
    }
    return Picture;
}

} // namespace nivora
