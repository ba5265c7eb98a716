#include "module/ModuleMain.h"

#include "BuiltInScene.h"
#include "module/DisplaySession.h"
#include "module/ModuleDisplay.h"
#include "module/PixelConverter.h"
#include "module/SaverModule.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/graphics/MemoryBuffer.h"
#include "platform/posix/graphics/PngFile.h"
#include "platform/posix/system/TerminationSignals.h"
#include "scene/DisplayScale.h"
#include "text/SmoothText.h"

#include <ostream>

namespace nivora {

void LoadBuiltInScene(TBitmap& Bitmap) {
    const auto Bytes = BuiltInSceneBmp();
    DecodeBitmapFile(Bytes.data(), Bytes.size(), Bitmap);
}

namespace {

int Render(const TModuleOptions& Options, std::ostream& Err) {
    TSaverModule Module(Options, SmoothTextEngine(), LoadBuiltInScene,
                        std::make_unique<TMemoryBuffer>(), nullptr);
    const int32_t Scale = Options.Scale > 0
                              ? Options.Scale
                              : TDisplayScale::ForScreen(Options.Width, Options.Height, {});
    Module.SetScale(Scale);
    Module.SetWindowSize(Options.Width, Options.Height);
    Module.Start(Options.Width, Options.Height, false, Scale);
    for (int32_t Frame = 0; Frame < Options.RenderFrame; ++Frame)
        Module.Surface().RenderFrame();
    const std::vector<uint8_t> Picture = Module.WindowPicture(Options.Width, Options.Height);
    // Red, green and blue bytes: a 24-bit layout stored most significant byte first.
    const TPixelConverter ToRgb(TVisualFormat{24, 0xFF0000, 0x00FF00, 0x0000FF, true});
    std::vector<uint8_t> Rgb(static_cast<std::size_t>(Options.Width) * 3 *
                             static_cast<std::size_t>(Options.Height));
    ToRgb.Convert(Picture.data(), std::ptrdiff_t{Options.Width} * 2, Rgb.data(),
                  std::ptrdiff_t{Options.Width} * 3, Options.Width, Options.Height);
    try {
        WritePngFile(Options.Out, Options.Width, Options.Height, Rgb.data(),
                     std::ptrdiff_t{Options.Width} * 3);
    } catch (const std::exception& E) {
        Err << E.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int RunModule(const std::string& Program, const std::vector<std::string>& Arguments,
              std::ostream& Out, std::ostream& Err) {
    const TDisplayOptions& Part = DisplayPartOptions();
    const TParsedOptions Parsed = ParseModuleOptions(Arguments, Part);
    if (!Parsed.Options) {
        Err << Program << ": " << Parsed.Error << "\n" << ModuleUsage(Program, Part);
        return 1;
    }
    const TModuleOptions& Options = *Parsed.Options;
    if (Options.Help) {
        Out << ModuleUsage(Program, Part);
        return 0;
    }
    if (Options.Version) {
        Out << ModuleVersion(DisplayProgramName());
        return 0;
    }
    if (Options.Render)
        return Render(Options, Err);
    int Signal = 0;
    int Code = 0;
    {
        TDisplayFailure Failure;
        const std::unique_ptr<IModuleDisplay> Display = OpenModuleDisplay(Options, Failure);
        if (!Display) {
            Err << Program << ": " << Failure.Message << "\n";
            return Failure.Code;
        }
        TDisplaySession Session(*Display, Options);
        Code = Session.Run(Signal);
        if (Code != 0)
            Err << Program << ": the connection to the display was lost\n";
    }
    // Everything is released by now: the display, the shared memory, the pacing threads.
    if (Signal != 0) {
        Err.flush();
        EndBySignal(Signal);
    }
    return Code;
}

} // namespace nivora
