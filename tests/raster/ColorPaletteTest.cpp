#include "raster/ColorPalette.h"

#include "platform/controls/Image.h"

#include "platform/controls/Component.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/System.h"
#include "raster/EPalette.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nivora {
namespace {

constexpr uint8_t kNoCollapse = 4;
constexpr uint8_t kReserved = 1;

bool IsFree(int I) {
    return I >= 10 && I <= 245;
}

TPaletteLines Uniform(const std::string& Line, std::size_t Count = 256) {
    return TPaletteLines(Count, Line);
}

class ColorPaletteTest : public ::testing::Test {
protected:
    ColorPaletteTest() {
        Previous = SetMessageBoxHook([this](const std::string& Text) { Shown.push_back(Text); });
    }
    ~ColorPaletteTest() override { SetMessageBoxHook(Previous); }

    TMessageBoxHook Previous;
    std::vector<std::string> Shown;
    TScoped<TColorPalette> Palette{nullptr};
};

// Entries 0-9 then 246-255, as a display without a static system palette gives them.
const TPaletteEntry kStatic[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

TPaletteEntry DefaultEntry(int I) {
    if (I < 10)
        return kStatic[I];
    if (I >= 246)
        return kStatic[I - 236];
    const auto V = static_cast<uint8_t>(I);
    return TPaletteEntry{V, V, V, kNoCollapse};
}

std::string LineOf(const TPaletteEntry& E) {
    return std::to_string(E.Red) + "," + std::to_string(E.Green) + "," + std::to_string(E.Blue);
}

TEST_F(ColorPaletteTest, DefaultsAreStaticColoursAroundAGreyRamp) {
    EXPECT_EQ(Palette.LogPalette().Version, 0x300);
    EXPECT_EQ(Palette.LogPalette().NumEntries, 256);
    ASSERT_EQ(Palette.PaletteEntries().size(), 256u);
    for (int I = 0; I < 256; ++I) {
        EXPECT_EQ(Palette.LogPalette().Entries[I], DefaultEntry(I)) << "entry " << I;
        EXPECT_EQ(Palette.PaletteEntries()[I], LineOf(DefaultEntry(I))) << "line " << I;
    }
    EXPECT_EQ(Palette.LogPalette().Entries[9], (TPaletteEntry{166, 202, 240, 0}));
    EXPECT_EQ(Palette.LogPalette().Entries[100], (TPaletteEntry{100, 100, 100, 4}));
    EXPECT_EQ(Palette.PaletteEntries()[100], "100,100,100");
    EXPECT_EQ(Palette.PaletteEntries()[246], "255,251,240");
    EXPECT_EQ(Palette.GetEntry(7), 0x00C0C0C0u);
    EXPECT_EQ(Palette.GetEntry(10), 0x040A0A0Au);
    EXPECT_EQ(Palette.PaletteHandle(), 0u);
    EXPECT_FALSE(Palette.EntriesApplied());
    EXPECT_EQ(Palette.PalEntryFlag(), pcNoCollapse);
    EXPECT_EQ(Palette.EntryFlags(), kNoCollapse);
    EXPECT_TRUE(Shown.empty());
}

TEST_F(ColorPaletteTest, GetEntryPutsRedLowAndFlagsHigh) {
    TPaletteLines Lines = Uniform("1,2,3");
    Palette.SetPaletteEntries(Lines);
    EXPECT_EQ(Palette.GetEntry(0), 0x00030201u);
    EXPECT_EQ(Palette.GetEntry(128), 0x04030201u);
    EXPECT_EQ(Palette.GetEntry(255), 0x00030201u);
}

struct ValueCase {
    const char* Line;
    std::vector<std::optional<int32_t>> Values; // three calls of NextValue
};

TEST(ColorPaletteNextValue, TakesNumbersOffTheFront) {
    const ValueCase Cases[] = {
        {"12", {12, 12, 12}},
        {"1,2", {1, 2, 2}},
        {"1,2,3", {1, 2, 3}},
        {"1,2,3,4", {1, 2, 3}},
        {"300,0,-1", {300, 0, -1}},
        {"+5, 6,  -7", {5, 6, -7}},
        {"2147483647,-2147483648,0", {2147483647, -2147483648, 0}},
        {"0000000000000000000255", {255, 255, 255}},
        {"", {std::nullopt, std::nullopt, std::nullopt}},
        {",2,3", {std::nullopt, 2, 3}},
        {"1,,3", {1, std::nullopt, 3}},
        {"1,2,", {1, 2, std::nullopt}},
        {"abc", {std::nullopt, std::nullopt, std::nullopt}},
        {"1 ,2,3", {std::nullopt, 2, 3}},
        {"-,+,- 1", {std::nullopt, std::nullopt, std::nullopt}},
        {"2147483648,-2147483649,99999999999999999999", {std::nullopt, std::nullopt, std::nullopt}},
        {"1e3,0x10,12\t", {std::nullopt, std::nullopt, std::nullopt}},
        {"$FF,$10,0", {255, 16, 0}},
        {" $a,-$1,$FFFFFFFF", {10, -1, -1}},
        {"$,$G,$100000000", {std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const ValueCase& C : Cases) {
        std::string Line = C.Line;
        for (std::size_t K = 0; K < C.Values.size(); ++K)
            EXPECT_EQ(TColorPalette::NextValue(Line), C.Values[K])
                << "line \"" << C.Line << "\" value " << K;
    }
}

struct LineCase {
    std::string Line;
    bool Fails;
    TPaletteEntry Entry; // entry 100 afterwards
};

// Every line is "7,8,9" but line 100. A line that does not convert stops parsing there with
// one message; what was stored before it stays, what follows keeps the defaults.
TEST_F(ColorPaletteTest, LineHundredOfEveryKind) {
    const uint8_t F = kNoCollapse;
    const std::vector<LineCase> Cases = {
        {"10,20,30", false, {10, 20, 30, F}},
        {"12", false, {12, 12, 12, F}},
        {"1,2", false, {1, 2, 2, F}},
        {"1,2,3,4", false, {1, 2, 3, F}},
        {"300,0,-1", false, {44, 0, 255, F}},
        {"256,511,-256", false, {0, 255, 0, F}},
        {"2147483647,-2147483648,-2147483647", false, {255, 0, 1, F}},
        {"+1, +2, -3", false, {1, 2, 253, F}},
        {"$FF,$10,0", false, {255, 16, 0, F}},
        {"$ff, $a,-$1", false, {255, 10, 255, F}},
        {"$100,$FFFFFFFF,$7FFFFF80", false, {0, 255, 128, F}},
        {"$,1,1", true, {100, 100, 100, F}},
        {"1,$G,1", true, {1, 100, 100, F}},
        {"1,2,$100000000", true, {1, 2, 100, F}},
        {"abc", true, {100, 100, 100, F}},
        {"", true, {100, 100, 100, F}},
        {",,", true, {100, 100, 100, F}},
        {"1,,3", true, {1, 100, 100, F}},
        {"1,2,", true, {1, 2, 100, F}},
        {"1,2,x", true, {1, 2, 100, F}},
        {"5,-,6", true, {5, 100, 100, F}},
        {"99999999999999999999,1,1", true, {100, 100, 100, F}},
        {"1,2147483648,1", true, {1, 100, 100, F}},
        {"1.5,2,3", true, {100, 100, 100, F}},
        {"1 ,2,3", true, {100, 100, 100, F}},
        {std::string(100000, '9'), true, {100, 100, 100, F}},
        {std::string(100000, '0') + "77", false, {77, 77, 77, F}},
        {"1,2,3," + std::string(100000, 'x'), false, {1, 2, 3, F}},
        {std::string("4\0"
                     "5,6,7",
                     6),
         true,
         {100, 100, 100, F}},
    };
    for (const LineCase& C : Cases) {
        SCOPED_TRACE("line \"" + C.Line.substr(0, 40) + "\"");
        TScoped<TColorPalette> P(nullptr);
        Shown.clear();
        TPaletteLines Lines = Uniform("7,8,9");
        Lines[100] = C.Line;
        P.SetPaletteEntries(Lines);
        EXPECT_EQ(Shown, C.Fails ? std::vector<std::string>{"Error Loading Palette Data"}
                                 : std::vector<std::string>{});
        EXPECT_TRUE(P.EntriesApplied());
        EXPECT_EQ(P.PaletteEntries(), Lines);
        for (int I = 0; I < 256; ++I) {
            const TPaletteEntry Expected =
                I < 100    ? TPaletteEntry{7, 8, 9, static_cast<uint8_t>(IsFree(I) ? F : 0)}
                : I == 100 ? C.Entry
                : C.Fails  ? DefaultEntry(I)
                           : TPaletteEntry{7, 8, 9, static_cast<uint8_t>(IsFree(I) ? F : 0)};
            ASSERT_EQ(P.LogPalette().Entries[I], Expected) << "entry " << I;
        }
    }
}

TEST_F(ColorPaletteTest, BadFirstLineChangesNothingButShowsOnce) {
    TPaletteLines Lines = Uniform("1,2,3");
    Lines[0] = "x";
    Lines[1] = "y";
    Palette.SetPaletteEntries(Lines);
    EXPECT_EQ(Shown, std::vector<std::string>{"Error Loading Palette Data"});
    for (int I = 0; I < 256; ++I)
        EXPECT_EQ(Palette.LogPalette().Entries[I], DefaultEntry(I));
}

TEST_F(ColorPaletteTest, StaticEntriesTakeStoredTextWithFlagsZero) {
    Palette.SetPaletteEntries(Uniform("11,22,33"));
    for (int I : {0, 9, 246, 255})
        EXPECT_EQ(Palette.LogPalette().Entries[I], (TPaletteEntry{11, 22, 33, 0}));
    for (int I : {10, 245})
        EXPECT_EQ(Palette.LogPalette().Entries[I], (TPaletteEntry{11, 22, 33, kNoCollapse}));
}

TEST_F(ColorPaletteTest, WrongLineCountsRaiseAndChangeNothing) {
    Palette.SetPaletteEntries(Uniform("1,2,3"));
    const TPaletteLines Before = Palette.PaletteEntries();
    const TLogPalette Entries = Palette.LogPalette();
    for (std::size_t Count : {std::size_t{1}, std::size_t{255}, std::size_t{257}, std::size_t{512},
                              std::size_t{100000}}) {
        SCOPED_TRACE(Count);
        try {
            Palette.SetPaletteEntries(Uniform("9,9,9", Count));
            ADD_FAILURE() << "no exception";
        } catch (const EPalette& E) {
            EXPECT_EQ(E.Message(), "Exactly 256 entries must exist");
        }
        EXPECT_EQ(Palette.PaletteEntries(), Before);
        EXPECT_EQ(Palette.LogPalette().Entries, Entries.Entries);
        EXPECT_TRUE(Palette.EntriesApplied());
    }
    EXPECT_TRUE(Shown.empty());
}

TEST_F(ColorPaletteTest, EmptyListChangesNothing) {
    Palette.SetPaletteEntries({});
    EXPECT_TRUE(Palette.EntriesApplied());
    ASSERT_EQ(Palette.PaletteEntries().size(), 256u);
    for (int I = 0; I < 256; ++I)
        EXPECT_EQ(Palette.LogPalette().Entries[I], DefaultEntry(I));
    EXPECT_TRUE(Shown.empty());
}

TEST_F(ColorPaletteTest, OwnListReappliesInPlace) {
    Palette.SetPaletteEntries(Palette.PaletteEntries());
    for (int I = 0; I < 256; ++I)
        EXPECT_EQ(Palette.LogPalette().Entries[I], DefaultEntry(I));
}

TEST_F(ColorPaletteTest, EntryFlagsFollowTheSettingOnlyWhenEntriesAreWritten) {
    struct FlagCase {
        TPalEntryFlag Flag;
        uint8_t Bits;
    };
    for (const FlagCase C : {FlagCase{pcReserved, kReserved}, FlagCase{pcNoCollapse, kNoCollapse},
                             FlagCase{pcReserved, kReserved}}) {
        const TLogPalette Before = Palette.LogPalette();
        Palette.SetPalEntryFlag(C.Flag);
        EXPECT_EQ(Palette.PalEntryFlag(), C.Flag);
        EXPECT_EQ(Palette.EntryFlags(), C.Bits);
        EXPECT_EQ(Palette.LogPalette().Entries, Before.Entries);
        Palette.SetPaletteEntries(Uniform("5,5,5"));
        for (int I = 0; I < 256; ++I)
            EXPECT_EQ(Palette.LogPalette().Entries[I].Flags, IsFree(I) ? C.Bits : 0) << I;
    }
}

TEST_F(ColorPaletteTest, RefreshEntryStringsWritesPlainTriples) {
    Palette.SetPaletteEntries(Uniform("1,2"));
    EXPECT_EQ(Palette.PaletteEntries()[3], "1,2");
    Palette.RefreshEntryStrings();
    EXPECT_EQ(Palette.PaletteEntries(), Uniform("1,2,2"));
}

TEST_F(ColorPaletteTest, UpdatePaletteParsesLinesNotYetApplied) {
    Palette.ReadPaletteEntries(Uniform("3,4,5"));
    Palette.UpdatePalette(false);
    EXPECT_TRUE(Palette.EntriesApplied());
    EXPECT_EQ(Palette.LogPalette().Entries[50], (TPaletteEntry{3, 4, 5, kNoCollapse}));
    EXPECT_EQ(Palette.PaletteEntries()[0], "3,4,5");
#ifdef _WIN32
    EXPECT_NE(Palette.PaletteHandle(), 0u); // an OS palette object exists only on Windows
#else
    EXPECT_EQ(Palette.PaletteHandle(), 0u);
#endif
}

struct LoadCase {
    const char* Name;
    TPaletteLines Stored;
    TPalEntryFlag Flag;
    TPaletteEntry Entry100;
    TPaletteEntry Entry0;
    std::vector<std::string> Shown;
};

TEST_F(ColorPaletteTest, LoadedParsesStoredLinesThenNormalisesThem) {
    TPaletteLines Bad = Uniform("1,2,3");
    Bad[200] = "oops";
    const std::vector<LoadCase> Cases = {
        {"two numbers, reserved", Uniform("1,2"), pcReserved, {1, 2, 2, 1}, {1, 2, 2, 0}, {}},
        {"nothing stored", {}, pcReserved, {100, 100, 100, 4}, {0, 0, 0, 0}, {}},
        {"bad line 200",
         Bad,
         pcNoCollapse,
         {1, 2, 3, 4},
         {1, 2, 3, 0},
         {"Error Loading Palette Data"}},
    };
    for (const LoadCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Shown.clear();
        TScoped<TColorPalette> P(nullptr);
        P.SetLoading();
        P.ReadPaletteEntries(C.Stored);
        P.SetPalEntryFlag(C.Flag);
        P.Loaded();
        EXPECT_EQ(Shown, C.Shown);
        EXPECT_EQ(P.LogPalette().Entries[100], C.Entry100);
        EXPECT_EQ(P.LogPalette().Entries[0], C.Entry0);
        ASSERT_EQ(P.PaletteEntries().size(), 256u);
        for (int I = 0; I < 256; ++I)
            EXPECT_EQ(P.PaletteEntries()[I], LineOf(P.LogPalette().Entries[I])) << I;
    }
}

TEST_F(ColorPaletteTest, LoadedWithWrongLineCountRaises) {
    Palette.ReadPaletteEntries(Uniform("1,2,3", 255));
    EXPECT_THROW(Palette.Loaded(), EPalette);
}

TEST_F(ColorPaletteTest, AssignCopiesLinesAndFlagThenParses) {
    TScoped<TColorPalette> Source(nullptr);
    Source.SetPalEntryFlag(pcReserved);
    TPaletteLines Lines = Uniform("9,8,7");
    Lines[20] = "1,2";
    Source.SetPaletteEntries(Lines);

    Palette.Assign(&Source);
    EXPECT_EQ(Palette.PalEntryFlag(), pcReserved);
    EXPECT_EQ(Palette.EntryFlags(), kReserved);
    EXPECT_EQ(Palette.PaletteEntries(), Lines);
    EXPECT_TRUE(Palette.EntriesApplied());
    EXPECT_EQ(Palette.LogPalette().Entries, Source.LogPalette().Entries);
    EXPECT_EQ(Palette.LogPalette().Entries[20], (TPaletteEntry{1, 2, 2, kReserved}));
    EXPECT_TRUE(Shown.empty());
}

TEST_F(ColorPaletteTest, AssignFromAnythingElseIsIgnored) {
    TScoped<TComponent> Other(nullptr);
    TBitmap Bitmap;
    const TObject* Sources[] = {nullptr, &Other, &Bitmap};
    for (const TObject* Source : Sources) {
        Palette.Assign(Source);
        EXPECT_FALSE(Palette.EntriesApplied());
        for (int I = 0; I < 256; ++I)
            ASSERT_EQ(Palette.LogPalette().Entries[I], DefaultEntry(I));
    }
}

TEST_F(ColorPaletteTest, AssignToItselfReparsesItsLines) {
    Palette.Assign(&Palette);
    EXPECT_TRUE(Palette.EntriesApplied());
    for (int I = 0; I < 256; ++I)
        EXPECT_EQ(Palette.LogPalette().Entries[I], DefaultEntry(I));
}

TEST_F(ColorPaletteTest, ImagePaletteFillsTheFreeEntriesAndRewritesTheLines) {
    TScoped<TImage> Control(nullptr);
    TBitmap& Image = Control.Picture();
    Image.SetPixelFormat(pf8bit);
    Image.SetSize(4, 4);
    TPaletteEntries Colours{};
    for (int I = 0; I < 256; ++I)
        Colours[I] = TPaletteEntry{static_cast<uint8_t>(255 - I), static_cast<uint8_t>(I), 7, 99};
    Image.SetPalette(Colours);
    Palette.SetPalEntryFlag(pcReserved);

    Palette.SetImagePalette(&Control);
    for (int I = 0; I < 256; ++I) {
        const TPaletteEntry Expected = IsFree(I)
                                           ? TPaletteEntry{static_cast<uint8_t>(255 - I),
                                                           static_cast<uint8_t>(I), 7, kReserved}
                                           : DefaultEntry(I);
        EXPECT_EQ(Palette.LogPalette().Entries[I], Expected) << I;
        EXPECT_EQ(Palette.PaletteEntries()[I], LineOf(Expected)) << I;
    }
    EXPECT_TRUE(Shown.empty());
}

// Stored lines not yet parsed keep their static colours; the image still wins on 10-245.
TEST_F(ColorPaletteTest, ImagePaletteAfterUnparsedLinesKeepsBoth) {
    TScoped<TImage> Control(nullptr);
    TBitmap& Image = Control.Picture();
    Image.SetPixelFormat(pf8bit);
    Image.SetSize(2, 2);
    TPaletteEntries Colours{};
    Colours.fill(TPaletteEntry{50, 60, 70, 0});
    Image.SetPalette(Colours);
    Palette.ReadPaletteEntries(Uniform("1,2,3"));

    Palette.SetImagePalette(&Control);
    EXPECT_EQ(Palette.LogPalette().Entries[0], (TPaletteEntry{1, 2, 3, 0}));
    EXPECT_EQ(Palette.LogPalette().Entries[100], (TPaletteEntry{50, 60, 70, kNoCollapse}));
    EXPECT_EQ(Palette.LogPalette().Entries[255], (TPaletteEntry{1, 2, 3, 0}));
    EXPECT_EQ(Palette.PaletteEntries()[100], "50,60,70");
    EXPECT_EQ(Palette.PaletteEntries()[255], "1,2,3");
}

TEST_F(ColorPaletteTest, ImageWithoutPaletteOrNoImageChangesNothing) {
    TScoped<TImage> Control(nullptr);
    Control.Picture().SetPixelFormat(pf16bit);
    Control.Picture().SetSize(4, 4);
    const TImage* Images[] = {nullptr, &Control};
    for (const TImage* I : Images) {
        Palette.SetImagePalette(I);
        for (int K = 0; K < 256; ++K)
            ASSERT_EQ(Palette.LogPalette().Entries[K], DefaultEntry(K));
    }
}

// Only in the designer does loading an image's colours say so.
TEST_F(ColorPaletteTest, ImagePaletteIsAnnouncedInDesignModeOnly) {
    TScoped<TImage> Control(nullptr);
    Control.SetName("Image1");
    Control.Picture().SetPixelFormat(pf8bit);
    Control.Picture().SetSize(2, 2);
    Palette.SetImagePalette(&Control);
    EXPECT_TRUE(Shown.empty());
    Palette.SetDesigning(true);
    Palette.SetImagePalette(&Control);
    EXPECT_EQ(Shown, (std::vector<std::string>{"Palette Data Loaded from TImage Image1"}));
}

TEST(ColorPaletteOwnership, OwnerFreesThePalette) {
    auto Owner = std::make_unique<TComponent>(nullptr);
    auto* P = new TColorPalette(Owner.get());
    EXPECT_EQ(Owner->ComponentCount(), 1);
    EXPECT_EQ(Owner->Components(0), P);
    Owner.reset();
}

} // namespace
} // namespace nivora
