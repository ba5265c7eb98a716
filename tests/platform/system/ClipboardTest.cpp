/*
 * Works on the shared object behind Clipboard(), so contents left by one test are still there for
 * the next, and a test clears them or compares with a starting value. Changes can be grouped
 * between Open and Close, but single calls work without them too. Other tests cover registered
 * format numbers, a clipboard held from another thread, which formats may be copied, and reading a
 * picture's size from its header bytes.
 */
#include "platform/system/ClipboardTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace nivora;
using namespace nivora::test;

TEST(ClipboardTest, DataComesBackAsItWasPut) {
    const uint32_t Html = TClipboard::RegisterFormat("HTML Format");
    // Both formats are written after a single Clear, so the second SetData must not drop the
    // first.
    Clipboard().Open();
    Clipboard().Clear();
    EXPECT_TRUE(Clipboard().SetData(cfText, ClipText("snow")));
    EXPECT_TRUE(Clipboard().SetData(Html, ClipText("<b>snow</b>")));
    Clipboard().Close();

    EXPECT_TRUE(Clipboard().HasFormat(cfText));
    EXPECT_TRUE(Clipboard().HasFormat(Html));
    EXPECT_EQ(Clipboard().GetData(cfText), ClipText("snow"));
    EXPECT_EQ(Clipboard().GetData(Html), ClipText("<b>snow</b>"));
    const auto Formats = Clipboard().Formats();
    EXPECT_NE(std::find(Formats.begin(), Formats.end(), Html), Formats.end());

    Clipboard().Clear();
    EXPECT_FALSE(Clipboard().HasFormat(cfText));
    // An absent format gives nullopt, which keeps it apart from data of zero length.
    EXPECT_EQ(Clipboard().GetData(cfText), std::nullopt);
}

TEST(ClipboardTest, RegisteredFormatsAreFoundByNameInAnyCase) {
    const uint32_t Format = TClipboard::RegisterFormat("Nivora Test Format");
    // Registered formats are numbered from 0xC000 up, apart from the predefined ones.
    EXPECT_GE(Format, 0xC000u);
    EXPECT_EQ(TClipboard::RegisterFormat("nivora test FORMAT"), Format);
    EXPECT_NE(TClipboard::RegisterFormat("Nivora Other Format"), Format);
}

TEST(ClipboardTest, SequenceNumberChangesWithTheContentsOnly) {
    const uint32_t Start = TClipboard::SequenceNumber();
    Clipboard().Clear();
    const uint32_t Cleared = TClipboard::SequenceNumber();
    EXPECT_NE(Cleared, Start);
    Clipboard().SetData(cfText, ClipText("a"));
    const uint32_t Written = TClipboard::SequenceNumber();
    EXPECT_NE(Written, Cleared);

    // Only the side effect matters here: none of these reads may move the number.
    Clipboard().Formats();
    Clipboard().GetData(cfText);
    Clipboard().HasFormat(cfText);
    EXPECT_EQ(TClipboard::SequenceNumber(), Written);
}

TEST(ClipboardTest, OpenNests) {
    Clipboard().Open();
    Clipboard().Open();
    Clipboard().Close();
    EXPECT_TRUE(Clipboard().IsOpen());
    Clipboard().Close();
    EXPECT_FALSE(Clipboard().IsOpen());
    // One Close too many is ignored and leaves the clipboard closed.
    Clipboard().Close();
    EXPECT_FALSE(Clipboard().IsOpen());
}

TEST(ClipboardTest, HeldByAnotherProgramItDoesNotOpen) {
    {
        // The constructor returns once its thread has the clipboard open, and the destructor joins
        // that thread after it closes, so the conflict lasts exactly as long as this block.
        TOtherClipboardHolder Other;
        try {
            Clipboard().Open();
            ADD_FAILURE() << "opened";
            Clipboard().Close();
        } catch (const EClipboardException& E) {
            EXPECT_EQ(E.Message(), "Cannot open clipboard");
        }
        // A failed Open must not count as open. Clear needs the clipboard as well, so it throws
        // for the same reason.
        EXPECT_FALSE(Clipboard().IsOpen());
        EXPECT_THROW(Clipboard().Clear(), EClipboardException);
    }
    Clipboard().Open();
    EXPECT_TRUE(Clipboard().IsOpen());
    Clipboard().Close();
}

TEST(ClipboardTest, HandlesOnlyTheirOwnerCanReadAreNotCopied) {
    const struct {
        uint32_t Format;
        bool Copied;
    } Cases[] = {
        {cfText, true},
        {cfBitmap, true},
        {cfDib, true},
        {cfEnhMetafile, true},
        {cfHDrop, true},
        {cfDspText, true},
        {0xC123, true},
        {0, false},
        {cfOwnerDisplay, false},
        {cfDspBitmap, false},
        {cfDspMetafilePict, false},
        {cfDspEnhMetafile, false},
        {cfPrivateFirst, false},
        {cfPrivateLast, false},
        {cfGdiObjFirst, false},
        {cfGdiObjLast, false},
        {cfGdiObjLast + 1, true},
    };
    // The private and GDI object ranges are refused at both ends, and the number just past the GDI
    // range is accepted. SetData must refuse by format alone, whatever bytes it is given.
    for (const auto& Case : Cases) {
        EXPECT_EQ(TClipboard::FormatCanBeCopied(Case.Format), Case.Copied) << Case.Format;
        if (!Case.Copied) {
            EXPECT_FALSE(Clipboard().SetData(Case.Format, {1})) << Case.Format;
        }
    }
}

TEST(ClipboardTest, APicturesSizeComesFromItsHeader) {
    // Lays the words out in little-endian order, cut off at Size or filled up with zeros. The
    // unsigned cast keeps the shifts of a negative height free of sign bits.
    const auto Bytes = [](std::initializer_list<int32_t> Words, std::size_t Size) {
        std::vector<uint8_t> Result(Size);
        std::size_t At = 0;
        for (const int32_t Word : Words)
            for (int Byte = 0; Byte < 4 && At < Size; ++Byte)
                Result[At++] = static_cast<uint8_t>(static_cast<uint32_t>(Word) >> (8 * Byte));
        return Result;
    };
    // The first word is the header's own size and selects the layout. A negative height marks rows
    // stored top-down and is reported as positive. In the core header 0x00300040 holds width 0x40
    // = 64 in its low half and height 0x30 = 48 in its high half. Eight bytes end before the
    // height, so no size comes back.
    struct {
        const char* Name;
        std::vector<uint8_t> Header;
        std::optional<TPictureSize> Size;
    } const Cases[] = {
        {"information header", Bytes({40, 1366, 768, 0x200001}, 40), TPictureSize{1366, 768}},
        {"stored top-down", Bytes({40, 1280, -1024, 0x200001}, 40), TPictureSize{1280, 1024}},
        {"version 5 header", Bytes({124, 3, 2}, 124), TPictureSize{3, 2}},
        // The old header's width and height are 16 bits each.
        {"core header", Bytes({12, 0x00300040}, 12), TPictureSize{64, 48}},
        {"too short", Bytes({40, 1366}, 8), std::nullopt},
        {"unknown header", Bytes({7, 1366, 768}, 40), std::nullopt},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(DibPictureSize(Case.Header.data(), Case.Header.size()), Case.Size) << Case.Name;
}
