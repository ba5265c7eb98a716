#include "shell/ClipboardGuard.h"
#include "platform/system/ClipboardTestSupport.h"

#ifndef _WIN32
#include "platform/headless/system/MemoryClipboard.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace nivora;
using namespace nivora::test;

namespace {

// Time enough for any read here: the tests look at what is read, not how soon.
constexpr std::chrono::milliseconds Unhurried{10000};

// The saver's window spans two monitors side by side.
const TPictureSize SaverWindow{40, 20};
const TPictureSize FirstMonitor{24, 20};
const TPictureSize SecondMonitor{16, 12};
const TPictureSize OtherSize{30, 10};

// Under Wine the real clipboard, which also offers converted forms of what was put there;
// the checks look only at the formats each test put.
class ClipboardGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Html = TClipboard::RegisterFormat("HTML Format");
        Rtf = TClipboard::RegisterFormat("Rich Text Format");
        Clipboard().Clear();
        Guard.SetSaverSizes({SaverWindow, FirstMonitor, SecondMonitor});
    }
    void TearDown() override {
        Guard.Settle(Unhurried);
#ifndef _WIN32
        SetMemoryClipboardOwnerHung(false);
        SetMemoryClipboardListDelay(std::chrono::milliseconds(0));
        SetMemoryClipboardClearDelay(std::chrono::milliseconds(0));
#endif
        Clipboard().Clear();
    }

    // What another program does when it copies something: it waits while the clipboard is
    // held, by the guard's reads too.
    static void Copy(const std::vector<TClipboardFormat>& Formats) {
        OpenWhenFree();
        Clipboard().Clear();
        for (const TClipboardFormat& F : Formats)
            Clipboard().SetData(F.Format, F.Data);
        Clipboard().Close();
    }

    static void OpenWhenFree() {
        for (int Try = 0;; ++Try) {
            try {
                Clipboard().Open();
                return;
            } catch (const EClipboardException&) {
                ASSERT_LT(Try, 5000) << "the clipboard stays held";
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }

    // The system's notice of the change, once the guard has read what it needs.
    void Noticed() {
        Guard.ClipboardChanged();
        ASSERT_TRUE(Guard.Settle(Unhurried));
    }

    static void ExpectOnClipboard(const std::vector<TClipboardFormat>& Formats,
                                  const std::string& Name = "") {
        for (const TClipboardFormat& F : Formats)
            EXPECT_EQ(Clipboard().GetData(F.Format), F.Data) << Name << ": format " << F.Format;
    }

    // What Print Screen leaves.
    const std::vector<TClipboardFormat> Screenshot = Picture(SaverWindow);

    uint32_t Html = 0;
    uint32_t Rtf = 0;
    TClipboardGuard Guard{Unhurried};
};

} // namespace

// What lands while the saver runs, and what the clipboard holds after the guard's restore.
TEST_F(ClipboardGuardTest, OnlyTheSaversPictureIsUndoneToTheLatestContent) {
    const std::vector<TClipboardFormat> Start = {{cfText, ClipText("saved text")},
                                                 {Html, ClipText("<b>saved</b>")}};
    const std::vector<TClipboardFormat> Copied = {{cfText, ClipText("copied meanwhile")}};
    const std::vector<TClipboardFormat> Later = {{cfText, ClipText("copied later")}};
    const std::vector<TClipboardFormat> Empty;
    const std::vector<TClipboardFormat> PictureAndText = {{cfDib, Dib(SaverWindow)},
                                                          {cfText, ClipText("caption")}};
    const std::vector<TClipboardFormat> PictureAndPalette = {{cfDibV5, Dib(FirstMonitor)},
                                                             {cfPalette, {0, 0, 0, 0}}};
    const auto Saver = Picture(SaverWindow);
    const auto Second = Picture(SecondMonitor);
    const auto Other = Picture(OtherSize);
    struct {
        const char* Name;
        std::vector<const std::vector<TClipboardFormat>*> Meanwhile; // Empty: cleared
        bool Undone;
        const std::vector<TClipboardFormat>* End;
    } const Cases[] = {
        {"copied, then a picture: the new copy", {&Copied, &Saver}, true, &Copied},
        {"cleared, then a picture: empty", {&Empty, &Saver}, true, &Empty},
        {"a picture only: the earlier content", {&Saver}, true, &Start},
        {"a picture of another size stays", {&Other}, false, &Other},
        {"a picture of the second monitor", {&Second}, true, &Start},
        {"a picture of the first monitor with its palette", {&PictureAndPalette}, true, &Start},
        {"copied, a picture, copied again", {&Copied, &Saver, &Later}, false, &Later},
        {"a picture, then one of another size", {&Saver, &Other}, false, &Other},
        {"another picture, then the saver's: the other picture", {&Other, &Saver}, true, &Other},
        {"copied, nothing else", {&Copied}, false, &Copied},
        {"cleared, nothing else", {&Empty}, false, &Empty},
        {"a picture with text stays", {&PictureAndText}, false, &PictureAndText},
    };
    for (const auto& Case : Cases) {
        Copy(Start);
        TClipboardGuard CaseGuard(Unhurried);
        CaseGuard.SetSaverSizes({SaverWindow, FirstMonitor, SecondMonitor});
        ASSERT_TRUE(CaseGuard.Save()) << Case.Name;
        for (const auto* Content : Case.Meanwhile) {
            Copy(*Content);
            CaseGuard.ClipboardChanged();
            ASSERT_TRUE(CaseGuard.Settle(Unhurried)) << Case.Name;
        }
        EXPECT_EQ(CaseGuard.Restore(), Case.Undone) << Case.Name;
        if (Case.End->empty()) {
            EXPECT_TRUE(Clipboard().Formats().empty()) << Case.Name;
        }
        ExpectOnClipboard(*Case.End, Case.Name);
        const bool EndsAsPicture = std::any_of(Case.End->begin(), Case.End->end(),
                                               [](const auto& F) { return F.Format == cfDib; });
        if (!EndsAsPicture) {
            EXPECT_FALSE(Clipboard().HasFormat(cfDib)) << Case.Name;
        }
    }
}

// Nothing changed since the start: a picture of the whole screen already there is the
// user's.
TEST_F(ClipboardGuardTest, APictureThereAtTheStartStays) {
    Copy(Screenshot);
    ASSERT_TRUE(Guard.Save());
    EXPECT_FALSE(Guard.Restore());
    ExpectOnClipboard(Screenshot);
}

// The notice of a change may come late or not at all (an older system): the guard then
// still undoes the saver's picture to what it last saw.
TEST_F(ClipboardGuardTest, APictureWithoutItsNoticeIsUndoneAllTheSame) {
    Copy({{cfText, ClipText("saved")}});
    ASSERT_TRUE(Guard.Save());
    Copy(Screenshot);
    EXPECT_TRUE(Guard.Restore());
    ExpectOnClipboard({{cfText, ClipText("saved")}});
}

TEST_F(ClipboardGuardTest, EmptyAtStartIsEmptyAgainAfterAScreenshot) {
    EXPECT_TRUE(Guard.Save());
    EXPECT_TRUE(Guard.SavedFormats().empty());
    Copy(Screenshot);
    Noticed();
    EXPECT_TRUE(Guard.Restore());
    EXPECT_TRUE(Clipboard().Formats().empty());
    EXPECT_FALSE(Guard.Restore());
}

TEST_F(ClipboardGuardTest, OtherFormatsAloneComeBack) {
    const std::vector<TClipboardFormat> Start = {{Rtf, ClipText("{\\rtf1 only}")},
                                                 {Html, ClipText("<i>only</i>")}};
    Copy(Start);
    Guard.Save();
    Copy(Screenshot);
    Noticed();
    ASSERT_TRUE(Guard.Restore());
    ExpectOnClipboard(Start);
    EXPECT_FALSE(Clipboard().HasFormat(cfDib));
}

TEST_F(ClipboardGuardTest, UnchangedClipboardIsLeftAlone) {
    Copy({{cfText, ClipText("kept")}});
    Guard.Save();
    const uint32_t Sequence = TClipboard::SequenceNumber();
    EXPECT_FALSE(Guard.Restore());
    EXPECT_FALSE(Guard.Restore());
    EXPECT_EQ(TClipboard::SequenceNumber(), Sequence);
    ExpectOnClipboard({{cfText, ClipText("kept")}});
}

TEST_F(ClipboardGuardTest, RestoresAgainAfterEachScreenshot) {
    Copy({{Html, ClipText("<p>saved</p>")}});
    Guard.Save();
    for (const char* Round : {"first", "second"}) {
        Copy(Screenshot);
        Noticed();
        EXPECT_TRUE(Guard.Restore()) << Round;
        ExpectOnClipboard({{Html, ClipText("<p>saved</p>")}});
        EXPECT_FALSE(Clipboard().HasFormat(cfDib)) << Round;
        // Our own restore is no change, and its notice is not the user's content.
        Noticed();
        EXPECT_FALSE(Guard.Restore()) << Round;
    }
}

TEST_F(ClipboardGuardTest, NothingSavedNothingRestored) {
    Copy(Screenshot);
    EXPECT_FALSE(Guard.HasSaved());
    Guard.ClipboardChanged();
    EXPECT_FALSE(Guard.Restore());
    ExpectOnClipboard(Screenshot);
}

// The saver runs all the same: it goes without its copy rather than fail or wait.
TEST_F(ClipboardGuardTest, ClipboardHeldByAnotherProgramIsGoneWithout) {
    {
        TOtherClipboardHolder Other;
        EXPECT_FALSE(Guard.Save());
    }
    EXPECT_FALSE(Clipboard().IsOpen());
    EXPECT_FALSE(Guard.HasSaved());
    Copy(Screenshot);
    EXPECT_FALSE(Guard.Restore());
}

TEST_F(ClipboardGuardTest, HeldClipboardSkipsTheRestoreWhichCanBeTriedAgain) {
    Copy({{cfText, ClipText("saved")}});
    Guard.Save();
    Copy(Screenshot);
    {
        TOtherClipboardHolder Other;
        EXPECT_FALSE(Guard.Restore());
    }
    EXPECT_FALSE(Clipboard().IsOpen());
    EXPECT_TRUE(Guard.Restore());
    ExpectOnClipboard({{cfText, ClipText("saved")}});
}

// A clipboard busy when it changed: what it holds is not known, so nothing stale comes back.
TEST_F(ClipboardGuardTest, ChangeThatCouldNotBeReadPutsNothingBack) {
    Copy({{cfText, ClipText("saved")}});
    ASSERT_TRUE(Guard.Save());
    Copy({{cfText, ClipText("secret, cleared later")}});
    {
        TOtherClipboardHolder Other;
        Noticed();
    }
    EXPECT_FALSE(Guard.HasSaved());
    Copy(Screenshot);
    Noticed();
    EXPECT_FALSE(Guard.Restore());
    ExpectOnClipboard(Screenshot);
}

// The notice of a copy is read only after a screenshot covered it: the copy is gone, and the
// content from before it must not come back in its stead.
TEST_F(ClipboardGuardTest, ACopyCoveredBeforeItWasReadBringsNothingOlderBack) {
    Copy({{cfText, ClipText("password")}});
    ASSERT_TRUE(Guard.Save());
    Copy({{cfText, ClipText("copied meanwhile")}});
    Copy(Screenshot);
    Noticed(); // the copy's
    Noticed(); // the screenshot's
    EXPECT_FALSE(Guard.Restore());
    ExpectOnClipboard(Screenshot);
}

#ifndef _WIN32
// Another program already holds the clipboard to put a picture of the saver there when the
// notice of the copy before it comes, so the read begins only after the picture, and no
// second notice comes before the restore: the copy is gone, and nothing older may come back.
TEST_F(ClipboardGuardTest, ACopyCoveredBeforeItsReadBeganBringsNothingOlderBack) {
    using namespace std::chrono_literals;
    // Far shorter than the read waits for a held clipboard: the picture is put meanwhile.
    TClipboardGuard Quick(10ms, Unhurried);
    Quick.SetSaverSizes({SaverWindow});
    Copy({{cfText, ClipText("password")}});
    Quick.Save();
    ASSERT_TRUE(Quick.Settle(Unhurried));
    ASSERT_TRUE(Quick.HasSaved());
    Copy({{cfText, ClipText("copied meanwhile")}});
    OpenWhenFree();
    Quick.ClipboardChanged();
    Clipboard().Clear();
    for (const TClipboardFormat& F : Screenshot)
        Clipboard().SetData(F.Format, F.Data);
    Clipboard().Close();
    ASSERT_TRUE(Quick.Settle(Unhurried));
    EXPECT_FALSE(Quick.Restore());
    ExpectOnClipboard(Screenshot);
}

TEST_F(ClipboardGuardTest, OwnerThatDoesNotAnswerIsNotWaitedFor) {
    Copy({{cfText, ClipText("rendered on request")}});
    SetMemoryClipboardOwnerHung(true);
    EXPECT_FALSE(Guard.Save());
    EXPECT_FALSE(Clipboard().IsOpen());
    SetMemoryClipboardOwnerHung(false);

    ASSERT_TRUE(Guard.Save());
    Copy(Screenshot);
    SetMemoryClipboardOwnerHung(true);
    EXPECT_FALSE(Guard.Restore()) << "clearing would wait on the owner";
    SetMemoryClipboardOwnerHung(false);
    ExpectOnClipboard(Screenshot);
    EXPECT_TRUE(Guard.Restore());
}

TEST_F(ClipboardGuardTest, DataOnlyItsOwnerCanReadIsNotKept) {
    Copy({{cfText, ClipText("saved")}});
    PutMemoryClipboardHandle(cfOwnerDisplay);
    Guard.Save();
    ASSERT_EQ(Guard.SavedFormats().size(), 1u);
    EXPECT_EQ(Guard.SavedFormats()[0].Format, cfText);
    Copy(Screenshot);
    ASSERT_TRUE(Guard.Restore());
    EXPECT_EQ(Clipboard().Formats(), std::vector<uint32_t>{cfText});
}

// An owner that renders its text only when asked: the start goes on after a moment, and the
// text, once rendered, is what comes back.
TEST_F(ClipboardGuardTest, SlowOwnerAtTheStartIsNotWaitedFor) {
    Clipboard().Clear();
    PutMemoryClipboardDelayed(cfText, ClipText("rendered late"), std::chrono::milliseconds(1500));
    TClipboardGuard Quick;
    Quick.SetSaverSizes({SaverWindow});
    EXPECT_FALSE(Quick.Save()) << "the start waited for the owner";
    EXPECT_FALSE(Quick.HasSaved());
    ASSERT_TRUE(Quick.Settle(Unhurried));
    EXPECT_EQ(Quick.SavedFormats(),
              (std::vector<TClipboardFormat>{{cfText, ClipText("rendered late")}}));
    Copy(Screenshot);
    EXPECT_TRUE(Quick.Restore());
    ExpectOnClipboard({{cfText, ClipText("rendered late")}});
}

// More than the guard holds: nothing is copied, and the saver's picture then stays.
TEST_F(ClipboardGuardTest, ContentTooLargeToHoldIsNotCopied) {
    const std::vector<uint8_t> Huge(TClipboardGuard::MaxCopy + 1, 'a');
    Copy({{cfText, Huge}, {cfLocale, {9, 4, 0, 0}}});
    EXPECT_FALSE(Guard.Save());
    EXPECT_FALSE(Guard.HasSaved());
    Copy(Screenshot);
    Noticed();
    EXPECT_FALSE(Guard.Restore());
    ExpectOnClipboard(Screenshot);
}

// The other text forms are the system's conversions of the first; they come back from it.
TEST_F(ClipboardGuardTest, OnlyTheFirstTextFormIsKept) {
    Copy({{cfUnicodeText, {'s', 0, 0, 0}}, {cfText, ClipText("s")}, {cfLocale, {9, 4, 0, 0}}});
    ASSERT_TRUE(Guard.Save());
    EXPECT_EQ(Guard.SavedFormats(), (std::vector<TClipboardFormat>{{cfUnicodeText, {'s', 0, 0, 0}},
                                                                   {cfLocale, {9, 4, 0, 0}}}));
}
#endif

#ifndef _WIN32
// Reads that end after the guard's moment, changes that come faster than their reads, and no
// pause for the reads between the steps: the end is always the user's latest content, or,
// where that was covered before anything could read it, the saver's picture stays.
TEST_F(ClipboardGuardTest, LateReadsAndQuickChangesNeverBringOlderContentBack) {
    using namespace std::chrono_literals;
    constexpr auto Moment = 400ms;
    constexpr auto Slow = 1500ms;
    const std::vector<TClipboardFormat> A = {{cfText, ClipText("secret A")}};
    const std::vector<TClipboardFormat> B = {{cfText, ClipText("copy B")}};
    const std::vector<TClipboardFormat> C = {{Html, ClipText("<i>copy C</i>")}};
    const std::vector<TClipboardFormat> Empty;
    // The user's own screenshot of a larger screen: it is no picture of the saver.
    const auto Own = Picture({2560, 1440});
    const auto Saver = Picture(SaverWindow);
    enum TAct { Copied, Offered, SlowLook, Notice };
    struct TStep {
        TAct Act;
        const std::vector<TClipboardFormat>* Content = nullptr;
    };
    struct {
        const char* Name;
        const std::vector<TClipboardFormat>* Start;
        bool StartOffered; // rendered on request, slowly
        std::vector<TStep> Meanwhile;
        bool Undone;
        const std::vector<TClipboardFormat>* End;
    } const Cases[] = {
        {"cleared, read late, then a picture: empty",
         &A,
         false,
         {{Copied, &Empty}, {SlowLook}, {Notice}, {Copied, &Saver}, {Notice}},
         true,
         &Empty},
        {"a copy rendered late, then a picture: the copy",
         &A,
         false,
         {{Offered, &B}, {Notice}, {Copied, &Saver}, {Notice}},
         true,
         &B},
        {"the start rendered late, then a picture: the start",
         &A,
         true,
         {{Copied, &Saver}, {Notice}},
         true,
         &A},
        {"two copies before the first read, then a picture: the second",
         &A,
         false,
         {{Copied, &B}, {Copied, &C}, {Notice}, {Notice}, {Copied, &Saver}, {Notice}},
         true,
         &C},
        {"a copy rendered late, a picture without its notice: the copy",
         &A,
         false,
         {{Offered, &B}, {Notice}, {Copied, &Saver}},
         true,
         &B},
        {"a copy covered by a picture before its read: the picture stays",
         &A,
         false,
         {{Copied, &B}, {Copied, &Saver}, {Notice}, {Notice}},
         false,
         &Saver},
        {"a screenshot of 2560x1440 at the start comes back",
         &Own,
         false,
         {{Copied, &Saver}, {Notice}},
         true,
         &Own},
        {"a screenshot of 2560x1440 copied meanwhile comes back",
         &A,
         false,
         {{Copied, &Own}, {Notice}, {Copied, &Saver}, {Notice}},
         true,
         &Own},
    };
    const auto Offer = [](const std::vector<TClipboardFormat>& Content) {
        OpenWhenFree();
        Clipboard().Clear();
        Clipboard().Close();
        for (const TClipboardFormat& F : Content)
            PutMemoryClipboardDelayed(F.Format, F.Data, Slow);
    };
    for (const auto& Case : Cases) {
        if (Case.StartOffered)
            Offer(*Case.Start);
        else
            Copy(*Case.Start);
        // A moment far shorter than any slow read here, so each of them ends late, and long
        // enough for a quick read of a screen's picture on a busy machine under the
        // sanitizers (at 10 ms, such reads ended late now and then too).
        TClipboardGuard CaseGuard(Moment, Unhurried);
        CaseGuard.SetSaverSizes({SaverWindow, FirstMonitor, SecondMonitor});
        CaseGuard.Save();
        for (const TStep& Step : Case.Meanwhile) {
            switch (Step.Act) {
            case Copied:
                Copy(*Step.Content);
                SetMemoryClipboardListDelay(0ms);
                break;
            case Offered:
                Offer(*Step.Content);
                break;
            case SlowLook:
                SetMemoryClipboardListDelay(Slow);
                break;
            case Notice:
                CaseGuard.ClipboardChanged();
                break;
            }
        }
        EXPECT_EQ(CaseGuard.Restore(), Case.Undone) << Case.Name;
        if (Case.End->empty()) {
            EXPECT_TRUE(Clipboard().Formats().empty()) << Case.Name;
        }
        ExpectOnClipboard(*Case.End, Case.Name);
        ASSERT_TRUE(CaseGuard.Settle(Unhurried)) << Case.Name;
    }
}

// The owner answers at first, then takes long to let its picture go when the clipboard is
// cleared: the restore gives up in time, and the saver can end.
TEST_F(ClipboardGuardTest, AnOwnerThatHangsInTheRestoreIsNotWaitedFor) {
    using namespace std::chrono_literals;
    TClipboardGuard Brief(Unhurried, 50ms);
    Brief.SetSaverSizes({SaverWindow});
    Copy({{cfText, ClipText("saved")}});
    ASSERT_TRUE(Brief.Save());
    Copy(Screenshot);
    Brief.ClipboardChanged();
    SetMemoryClipboardClearDelay(2000ms);
    EXPECT_FALSE(Brief.Restore());
    // Back before the owner let go: the clipboard still holds the picture (looked at without
    // opening it, which the restore still holds).
    EXPECT_TRUE(Clipboard().HasFormat(cfDib));
    EXPECT_FALSE(Clipboard().HasFormat(cfText));
    EXPECT_FALSE(Brief.Restore()) << "a second restore while the first still waits";
    ASSERT_TRUE(Brief.Settle(Unhurried));
    SetMemoryClipboardClearDelay(0ms);
    // Once cleared, the content went back all the same: an empty clipboard is worse.
    ExpectOnClipboard({{cfText, ClipText("saved")}});
}

// Each content is held once: the system's conversions of a picture are not counted beside it,
// so a large screenshot of the user's is held and comes back.
TEST_F(ClipboardGuardTest, APictureIsCountedOnce) {
    const auto Large = Dib({2560, 1440});
    Copy({{cfDib, Large}, {cfDibV5, Large}});
    ASSERT_TRUE(Guard.Save());
    EXPECT_EQ(Guard.SavedFormats(), (std::vector<TClipboardFormat>{{cfDib, Large}}));
}
#endif
