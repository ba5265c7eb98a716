#include "platform/win32/controls/PicturePreview.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/BitmapFileCases.h"
#include "platform/system/GatedFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace nivora;

namespace {

// A selection returns at once, however slow the file: the picture shows once it has come,
// fitted to the area, and a load given up on (by a newer selection, or after two seconds)
// lets its file go.
TEST(PicturePreviewTest, ThePictureLoadsOnAWorkerAndIsKeptFitted) {
    const std::vector<uint8_t> Picture = test::MakeFile(
        test::Layout(24, {std::vector<uint8_t>(21, 0xFF), std::vector<uint8_t>(21)}).Size(7, 2));
    enum TEnd : uint8_t { Comes, Replaced, TooLate };
    const struct {
        const char* Name;
        TEnd End;
    } Cases[] = {{"the picture comes", Comes},
                 {"another file is selected", Replaced},
                 {"two seconds pass", TooLate}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TPicturePreview Preview;
        const auto Gate = std::make_shared<test::TGatedFile::TGate>();
        Preview.SetOpener([&Picture, Gate](const std::string&) {
            return std::make_unique<test::TGatedFile>(Picture, Gate);
        });
        Preview.Show("slow.bmp");
        EXPECT_TRUE(Preview.Loading());
        EXPECT_EQ(Preview.Picture(), nullptr);
        switch (Case.End) {
        case Comes:
            Gate->Open = true;
            while (Preview.Loading()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Preview.CheckLoad(GetTickCount());
            }
            break;
        case Replaced:
            Preview.SetOpener(
                [](const std::string&) -> std::unique_ptr<TByteSource> { throw EFOpenError(); });
            Preview.Show("other.bmp");
            break;
        case TooLate:
            Preview.CheckLoad(GetTickCount() + 2000);
            break;
        }
        if (Case.End == Comes) {
            BITMAP Info{};
            ASSERT_NE(Preview.Picture(), nullptr);
            ASSERT_NE(GetObjectA(Preview.Picture(), sizeof Info, &Info), 0);
            // 7 x 2 fitted into the square: as wide as it, proportions kept.
            EXPECT_EQ(Info.bmWidth * 2 / 7, std::abs(Info.bmHeight));
            EXPECT_GT(Info.bmWidth, 7);
        } else {
            EXPECT_EQ(Preview.Picture(), nullptr);
            Gate->Open = true;
            for (int Wait = 0; Wait < 1000 && !Gate->Gone; ++Wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_TRUE(Gate->Gone) << "the worker given up on still holds the file";
        }
    }
}

} // namespace
