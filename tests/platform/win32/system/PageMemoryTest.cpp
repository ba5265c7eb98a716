#include "platform/system/PageMemory.h"
#include "raster/DIBCanvas.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace nivora;

namespace {

DWORD StateOf(void* P) {
    MEMORY_BASIC_INFORMATION Info{};
    VirtualQuery(P, &Info, sizeof Info);
    return Info.State;
}

} // namespace

TEST(PageMemoryTest, CanvasThatOwnsItsBitsReleasesThemToTheSystem) {
    void* P = AllocatePages(64 * 1024);
    ASSERT_NE(P, nullptr);
    ASSERT_EQ(StateOf(P), static_cast<DWORD>(MEM_COMMIT));
    {
        TDIBCanvas Canvas;
        Canvas.SetBits(P);
        Canvas.SetOwnsBits(true);
    }
    EXPECT_EQ(StateOf(P), static_cast<DWORD>(MEM_FREE));
}

TEST(PageMemoryTest, CanvasThatDoesNotOwnItsBitsLeavesThemCommitted) {
    void* P = AllocatePages(4096);
    ASSERT_NE(P, nullptr);
    {
        TDIBCanvas Canvas;
        Canvas.SetBits(P);
        Canvas.FreeBits();
        EXPECT_EQ(Canvas.Bits(), nullptr);
    }
    EXPECT_EQ(StateOf(P), static_cast<DWORD>(MEM_COMMIT));
    FreePages(P);
}
