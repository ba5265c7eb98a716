#include "shell/SaverWindow.h"

#include "SceneProfile.h"
#include "platform/controls/PreviewWindow.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/core/StrToInt.h"
#include "scene/CreditLineStyle.h"
#include "shell/ClipboardGuard.h"
#include "shell/Pictures.h"
#include "shell/SaverSettings.h"
#include "shell/SaverSystem.h"

#include <algorithm>
#include <cstdlib>

namespace nivora {

std::string RunMode;
std::string WindowsVersion;
uint32_t VersionNumber = 0;

namespace {

constexpr int32_t CreditLineHeight = TCreditLineStyle::Height;
// Milliseconds from the window's creation to the clipboard guard's first read.
constexpr uint32_t ClipboardReadDelay = 250;

// What a picture of the saver measures: its window, the whole desktop, or one monitor.
std::vector<TPictureSize> SaverPictureSizes(int32_t Width, int32_t Height) {
    std::vector<TPictureSize> Sizes{{Width, Height}};
    const TRect Desktop = SaverSystem().DesktopRect();
    Sizes.push_back({Desktop.Right - Desktop.Left, Desktop.Bottom - Desktop.Top});
    for (const TMonitor& Monitor : SaverSystem().Monitors())
        Sizes.push_back({Monitor.Bounds.Right - Monitor.Bounds.Left,
                         Monitor.Bounds.Bottom - Monitor.Bounds.Top});
    return Sizes;
}
constexpr uint32_t FrontCheckDelay = 100;
// How often a loading picture is looked at: soon enough that it shows within moments.
constexpr uint32_t SceneCheckDelay = 50;
// Most pictures load in less: they show from the first frame, the built-in scene never
// before them. Short enough that a key still ends the saver at once.
constexpr std::chrono::milliseconds FirstSceneWait{150};

} // namespace

std::string WindowsVersionName(uint32_t Version) {
    if ((Version & 0x80000000u) == 0)
        return "Windows NT";
    if ((Version & 0xFFu) < 4)
        return "Win32s";
    return "Windows 95/98";
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    SetUpComponents();
}

TForm1::~TForm1() = default;

void TForm1::SetUpComponents() {
    SetName("Form1");
    SetCaption("Nivora Screensaver - Version 2.0");
    SetBorderStyle(bsNone);
    SetWindowState(wsMaximized);
    SetColor(clBlack);
    // A screensaver is no task to switch to.
    SetShowInTaskbar(false);
    Font().Name = "MS Sans Serif";
    Font().Height = -11;
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnDeactivate = [this](TObject* Sender) { FormDeactivate(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };
    OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                         int32_t Y) { FormMouseDown(Sender, Button, Shift, X, Y); };
    OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                       int32_t Y) { FormMouseUp(Sender, Button, Shift, X, Y); };
    OnMouseMove = [this](TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) {
        FormMouseMove(Sender, Shift, X, Y);
    };
    OnMouseWheel = [this](TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos,
                          bool& Handled) {
        FormMouseWheel(Sender, Shift, WheelDelta, MousePos, Handled);
    };
    OnMouseWheelUp = [this](TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
        FormMouseWheelUp(Sender, Shift, MousePos, Handled);
    };
    OnHotKey = [this](TObject*, int32_t Id) { WMHotKey(Id); };
    OnDisplayChange = [this](TObject* Sender) { FormDisplayChange(Sender); };

    Image1 = MakeComponent<TImage>(this, "Image1");
    Image1->SetParent(this);
    Image1->SetBounds(16, 48, 145, 65);
    Image1->SetStretch(true);
    LoadBanner(Image1->Picture());
    Image1->PictureChanged();
    // The surface covers it; only the preview borrows its picture.
    Image1->SetVisible(false);

    title1 = MakeComponent<TSmoothLabel>(this, "title1");
    title1->SetParent(this);
    title1->SetAlign(alTop);
    title1->SetHeight(CreditLineHeight);
    TCreditLineStyle::Apply(*title1);
    title1->SetCaption(CreditLine);

    Surface1 = MakeComponent<TSpriteSurface>(this, "Surface1");
    Surface1->SetParent(this);
    TSaverScene::SetUpSurface(*Surface1);
    Surface1->BeforeSpriteRender = [this](TObject* Sender, TCanvas* ACanvas, TDIBCanvas* Dib) {
        Surface1BeforeSpriteRender(Sender, ACanvas, Dib);
    };
    Surface1->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) {
        Surface1MouseMove(Sender, Shift, X, Y);
    };
    Surface1->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift,
                                   int32_t X,
                                   int32_t Y) { Surface1MouseButton(Sender, Button, Shift, X, Y); };
    Surface1->OnMouseUp = Surface1->OnMouseDown;
    Surface1->OnSpriteClick = [this](TObject* Sender, TSprite* ASprite) {
        Surface1SpriteClick(Sender, ASprite);
    };
    Surface1->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
        Surface1KeyDown(Sender, Key, Shift);
    };

    FCore = std::make_unique<TSaverCore>(this, *Surface1, LoadScene);
    FCore->Scene().SetBuiltInProfile(BuiltInSceneProfile());
    StormSF1 = &FCore->Scene().Storm();
    SpriteEngine2 = &FCore->Scene().SnowEngine();
    BitmapSpriteBack = &FCore->Scene().Back();
    SpriteEngineBack = &FCore->Scene().BackEngine();

    Timer1 = MakeComponent<TTimer>(this, "Timer1");
    Timer1->SetInterval(2000);
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };

    for (int32_t I = 0; I < ComponentCount(); ++I)
        Components(I)->Loaded();
    // Not from creation: the grace period counts from the first frame on the screen.
    Timer1->SetEnabled(false);

    // Not part of the stored description: a look at the window in front, again and again
    // while the saver is inactive. A secure-desktop switch or a program slow to start may
    // leave the front empty or ours for a while before another program's window comes.
    FFrontCheck = new TTimer(this);
    FFrontCheck->SetEnabled(false);
    FFrontCheck->SetInterval(FrontCheckDelay);
    FFrontCheck->OnTimer = [this](TObject*) {
        // One request is enough; a refused password is not asked for again and again.
        if (Active() || FClosing || (!FCloseInProgress && CheckWhatIsInFront()))
            FFrontCheck->SetEnabled(false);
    };
    FSceneCheck = new TTimer(this);
    FSceneCheck->SetEnabled(false);
    FSceneCheck->SetInterval(SceneCheckDelay);
    FSceneCheck->OnTimer = [this](TObject*) { CheckScene(); };
}

void TForm1::FormCreate(TObject*) {
    VersionNumber = SaverSystem().Version();
    WindowsVersion = WindowsVersionName(VersionNumber);

    // The preview runs whenever the display settings are open: Print Screen and the
    // clipboard stay the user's.
    if (RunMode != RunModeFullScreen)
        return;
    // Above every other program's window, taskbars included. Our own windows in front (the
    // password dialog, an error box) are owned by it, and owned windows stay above it.
    SetFormStyle(fsStayOnTop);
    // Print Screen would copy the saver to the clipboard; as our hot key it cannot. Where
    // another program holds the key, the guard still undoes the picture it makes.
    FHotKeyRegistered = SaverSystem().RegisterHotKey(Handle(), PrintScreenHotKey, hkPrintScreen);
    FClipboardGuard = std::make_unique<TClipboardGuard>();
    // Read once the window is up: the system hands us a copy of whatever is asked for, and
    // a huge clipboard must not hold up the start.
    FClipboardStart = new TTimer(this);
    FClipboardStart->SetInterval(ClipboardReadDelay);
    FClipboardStart->OnTimer = [this](TObject*) {
        FClipboardStart->SetEnabled(false);
        StartClipboardGuard();
    };
}

void TForm1::StartClipboardGuard() {
    FClipboardGuard->SetSaverSizes(SaverPictureSizes(Width(), Height()));
    FClipboardGuard->Save();
    // What the user copies or clears meanwhile is what would be put back.
    Clipboard().SetOnChange([this] {
        if (FClipboardGuard) {
            FClipboardGuard->SetSaverSizes(SaverPictureSizes(Width(), Height()));
            FClipboardGuard->ClipboardChanged();
        }
    });
}

void TForm1::FormShow(TObject*) {
    if (RunMode == RunModeConfiguration)
        return;
    Surface1->SetAlign(alClient);
    StartStorm();
    FCore->Rules().Shown(SaverSystem().Milliseconds());
}

void TForm1::StartStorm() {
    FCore->Init(Settings());
    title1->SetCaption(FCore->Caption());
    Surface1->SetActive(true);
    // As large as the window will be, on every monitor.
    FCore->Start(CurrentLayout());
}

const TSaverConfig& TForm1::Settings() {
    if (!FSettings)
        FSettings = TSaverSettings::Read().Config();
    return *FSettings;
}

TMonitorLayout TForm1::CurrentLayout() {
    return TMonitorLayout(SaverSystem().DesktopRect(), SaverSystem().Monitors(), CreditLineHeight);
}

void TForm1::HideTaskbars() {
    for (void* Taskbar : SaverSystem().HideTaskbars())
        if (std::find(FHiddenTaskbars.begin(), FHiddenTaskbars.end(), Taskbar) ==
            FHiddenTaskbars.end())
            FHiddenTaskbars.push_back(Taskbar);
}

void TForm1::CoverDesktop() {
    const TMonitorLayout Layout = CurrentLayout();
    const TRect& Desktop = Layout.Desktop();
    SetWindowState(wsNormal);
    SetBounds(Desktop.Left, Desktop.Top, Layout.Width(), Layout.Height());
    // Drawn at the primary monitor's DPI: a larger font, not larger pixels.
    TCreditLineStyle::Apply(*title1, Layout.PrimaryScale());
    if (Layout.CreditLineSpansWindow()) {
        title1->SetAlign(alTop);
        title1->SetHeight(Layout.CreditHeight());
        Surface1->SetLeft(0);
        Surface1->SetTop(title1->Height());
    } else {
        // Over the surface, which covers the whole window.
        title1->SetAlign(alNone);
        const TRect Credit = Layout.CreditLine();
        title1->SetBounds(Credit.Left, Credit.Top, Credit.Right - Credit.Left,
                          Credit.Bottom - Credit.Top);
    }
    FCore->Place(Layout, Surface1->BoundsRect());
}

void TForm1::FormDisplayChange(TObject*) {
    if (RunMode != RunModeFullScreen)
        return;
    HideTaskbars();
    CoverDesktop();
    // The system moves the pointer off a monitor that went; that is no user's move.
    FCore->Rules().RestAt(SaverSystem().CursorPos());
    FCore->Reshape(CurrentLayout());
}

void TForm1::FormActivate(TObject*) {
    FFrontCheck->SetEnabled(false);
    if (RunMode == RunModeFullScreen)
        HideTaskbars();
    FCore->Rules().Reset(SaverSystem().CursorPos());
    Application().OnMessage = [this](TMsg& Msg, bool& Handled) { AppMessage(Msg, Handled); };
    FHookInstalled = true;
    SaverSystem().ShowCursor(false);
    if (RunMode == RunModeConfiguration)
        return;

    CoverDesktop();

    // Loaded while input is served: a key ends the saver at once, however long the picture
    // takes, and gives its loading up.
    FCore->StartSceneLoad(Settings(), SaverSystem().Milliseconds());
    if (FCore->SceneLoading())
        CheckScene(FirstSceneWait);
    else if (!FCore->SceneShown())
        title1->SetCaption(FCore->Caption());
    // The grace period counts from the window placed and its scene started.
    if (!FActivatedOnce)
        FCore->Rules().Shown(SaverSystem().Milliseconds());
    FActivatedOnce = true;
}

void TForm1::CheckScene(std::chrono::milliseconds Wait) {
    if (FCore->CheckSceneLoad(SaverSystem().Milliseconds(), Wait) && !FCore->SceneShown())
        title1->SetCaption(FCore->Caption());
    FSceneCheck->SetEnabled(FCore->SceneLoading());
}

void TForm1::FormDeactivate(TObject*) {
    if (RunMode != RunModeFullScreen)
        return;
    // The system tells us before it names the window in front: look again in a moment.
    if (!CheckWhatIsInFront())
        FFrontCheck->SetEnabled(true);
}

bool TForm1::CheckWhatIsInFront() {
    // Our own windows (the password dialog, an error box) in front are part of the saver.
    if (Active() || !SaverSystem().AnotherProgramInFront())
        return false;
    InputRequestsClose();
    return true;
}

void TForm1::FormDestroy(TObject*) {
    if (!FHiddenTaskbars.empty())
        SaverSystem().ShowTaskbars(FHiddenTaskbars);
    FHiddenTaskbars.clear();
    if (FHookInstalled)
        Application().OnMessage = nullptr;
    if (FHotKeyRegistered && HandleAllocated())
        SaverSystem().UnregisterHotKey(Handle(), PrintScreenHotKey);
    FHotKeyRegistered = false;
    if (FClipboardGuard) {
        // Hidden first: an Alt+Print Screen whose Alt ended the saver then takes no picture
        // of it after the restore. Losing the front on the way is no request to close.
        FClosing = true;
        if (HandleAllocated() && Visible())
            Hide();
        RestoreClipboard();
        Clipboard().SetOnChange(nullptr);
    }
}

void TForm1::RestoreClipboard() {
    // Changes whose notices still wait in the queue (the thread was busy, or the key came in
    // the same moment) came before this look; unheard of, the guard would take the content
    // before them for the user's latest and put it back. Heard all at once, they keep the end
    // within the restore's own bounds.
    FClipboardGuard->SetSaverSizes(SaverPictureSizes(Width(), Height()));
    FClipboardGuard->QueuedChangesNoticed(Clipboard().TakeQueuedNotices());
    FClipboardGuard->Restore();
}

void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = true;
}

void TForm1::Judge(TSaverCore::TInput Input) {
    TSaverSystem& System = SaverSystem();
    if (FCore->Event(Input, System.CursorPos(), System.Milliseconds()))
        InputRequestsClose();
}

void TForm1::FormKeyDown(TObject*, uint16_t&, TShiftState) {
    Judge(TSaverCore::inPress);
}

void TForm1::FormMouseDown(TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    Judge(TSaverCore::inWindowButton);
}

void TForm1::FormMouseUp(TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    Judge(TSaverCore::inWindowButton);
}

void TForm1::FormMouseMove(TObject*, TShiftState, int32_t, int32_t) {
    Judge(TSaverCore::inWindowMove);
}

void TForm1::FormMouseWheel(TObject*, TShiftState, int32_t, TPoint, bool&) {
    Judge(TSaverCore::inWindowButton);
}

void TForm1::FormMouseWheelUp(TObject*, TShiftState, TPoint, bool&) {
    Judge(TSaverCore::inWindowButton);
}

void TForm1::Surface1KeyDown(TObject*, uint16_t&, TShiftState) {
    Judge(TSaverCore::inKey);
}

void TForm1::Surface1MouseMove(TObject*, TShiftState, int32_t, int32_t) {
    Judge(TSaverCore::inSurfaceMove);
}

void TForm1::Surface1MouseButton(TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    Judge(TSaverCore::inPress);
}

void TForm1::Surface1SpriteClick(TObject*, TSprite*) {
    Judge(TSaverCore::inWindowButton);
}

void TForm1::Surface1BeforeSpriteRender(TObject*, TCanvas* ACanvas, TDIBCanvas* ADibCanvas) {
    // A frame is on its way to the screen and the loop that serves input runs.
    const bool Configuring = RunMode == RunModeConfiguration;
    if (FCore->Draw(Configuring ? nullptr : ACanvas, ADibCanvas, SaverSystem().Milliseconds()))
        Timer1->SetEnabled(true);
}

void TForm1::Timer1Timer(TObject*) {
    Timer1->SetEnabled(false);
}

bool TForm1::GracePeriodOver() const {
    return FCore->Rules().GracePeriodOver(SaverSystem().Milliseconds());
}

void TForm1::InputRequestsClose() {
    if (FCloseInProgress || FClosing)
        return;
    SaverSystem().ShowCursor(true);
    RequestClose();
}

void TForm1::CloseSaver() {
    FClosing = true;
    Close();
}

void TForm1::RequestClose() {
    if (WindowsVersion == "Windows NT")
        CloseSaver();
    else
        VerifyPasswordAndClose();
}

void TForm1::VerifyPasswordAndClose() {
    TSaverSystem& System = SaverSystem();
    FCloseInProgress = true;
    System.SetScreenSaverRunning(true);
    // However the request ends, an error from the system included.
    const TScopeExit Done([this, &System] {
        System.ShowCursor(false);
        System.SetScreenSaverRunning(false);
        FCloseInProgress = false;
    });
    if (RunMode == RunModeConfiguration || RunMode == RunModePreview) {
        CloseSaver();
    } else if (System.PasswordInUse() != true) {
        // Also when the desktop's settings cannot be read: with no password to check,
        // holding the saver open would leave the user no way out.
        CloseSaver();
    } else {
        // Visible in the system's dialog, and hidden again after it, whatever it does.
        System.ShowCursor(true);
        const TScopeExit DialogEnds([&System] { System.ShowCursor(false); });
        switch (System.VerifyScreenSavePassword(Handle())) {
        case TSaverSystem::pcVerified:
            System.ShowCursor(false);
            CloseSaver();
            break;
        case TSaverSystem::pcNoLibrary:
        case TSaverSystem::pcNoEntryPoint:
            CloseSaver();
            break;
        case TSaverSystem::pcRefused:
            break;
        }
    }
    FCore->Rules().Reset(System.CursorPos());
}

void TForm1::AppMessage(TMsg& Msg, bool& Handled) {
    if (Msg.Kind == mkKeyDown) {
        InputRequestsClose();
    } else if (Msg.Kind == mkSystemCommand &&
               (Msg.Command == scScreenSave || Msg.Command == scMonitorPower)) {
        Handled = true;
    }
}

void TForm1::WMHotKey(int32_t HotKeyId) {
    if (HotKeyId != PrintScreenHotKey)
        return;
    if (FClipboardGuard)
        RestoreClipboard();
    InputRequestsClose();
}

void EnterPreviewMode(TForm1& Form, const std::string& HostArgument) {
    RunMode = RunModePreview;
    PaintPreview(Form, HostArgument);
}

void PaintPreview(TForm1& Form, const std::string& HostArgument) {
    const int32_t Host = StrToInt(HostArgument);
    TBitmap Banner;
    Banner.Assign(&Form.Image1->Picture());
    RunPreview(reinterpret_cast<void*>(static_cast<intptr_t>(Host)), Banner);
}

void ChangePassword(const std::string& ParentArgument) {
    const auto Parent = TryStrToInt(ParentArgument);
    void* Window = nullptr;
    if (Parent)
        Window = reinterpret_cast<void*>(static_cast<intptr_t>(*Parent));
    SaverSystem().ChangeScreenSavePassword(Window);
}

} // namespace nivora
