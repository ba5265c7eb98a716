#pragma once

#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/Image.h"
#include "platform/controls/Timer.h"
#include "scene/MonitorLayout.h"
#include "scene/SaverCore.h"
#include "sprites/BitmapSpriteFactory.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSpriteFactory.h"
#include "text/SmoothLabel.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nivora {

class TClipboardGuard;

// The run modes' names, as RunMode holds them.
inline constexpr char RunModePreview[] = "Preview";
inline constexpr char RunModeConfiguration[] = "Configuration";
inline constexpr char RunModeFullScreen[] = "Full_Screen";
// Set once by the entry to one of the names above, or left empty while the password is
// changed.
extern std::string RunMode;
// Set when the saver window is made: "Windows NT", "Windows 95/98" or "Win32s".
extern std::string WindowsVersion;
extern uint32_t VersionNumber;

// The platform family from the system's version word.
std::string WindowsVersionName(uint32_t Version);

constexpr int32_t PrintScreenHotKey = 101;

// The full-screen saver: the scene stretched over a borderless window on every monitor,
// snow falling over it, and an end on user input.
class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;

    TImage* Image1 = nullptr;
    TSmoothLabel* title1 = nullptr;
    TSpriteSurface* Surface1 = nullptr;
    TStormSpriteFactory* StormSF1 = nullptr;
    TSpriteEngine* SpriteEngine2 = nullptr;
    TBitmapSpriteFactory* BitmapSpriteBack = nullptr;
    TSpriteEngine* SpriteEngineBack = nullptr;
    TTimer* Timer1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    // Another program's window in front: the user is back, as with any input.
    void FormDeactivate(TObject* Sender);
    TTimer* FrontCheck() const { return FFrontCheck; }
    // Looks, while the user's picture loads, whether it has come or is given up on.
    TTimer* SceneCheck() const { return FSceneCheck; }
    // Starts the clipboard guard once the window is up (full screen only).
    TTimer* ClipboardStart() const { return FClipboardStart; }
    TClipboardGuard* ClipboardGuard() const { return FClipboardGuard.get(); }
    TSaverCore& Core() { return *FCore; }
    void FormDestroy(TObject* Sender);
    // Monitors added, removed or resized: the window, the scene and the storm cover the new
    // desktop.
    void FormDisplayChange(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                       int32_t Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos,
                        bool& Handled);
    void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void Surface1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void Surface1MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
    // A button pressed or released over the surface, on the snow or not.
    void Surface1MouseButton(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                             int32_t Y);
    void Surface1SpriteClick(TObject* Sender, TSprite* ASprite);
    void Surface1BeforeSpriteRender(TObject* Sender, TCanvas* ACanvas, TDIBCanvas* ADibCanvas);
    void Timer1Timer(TObject* Sender);

    void StartStorm();
    // On the NT family the window closes; otherwise the system's password dialog decides.
    void RequestClose();
    void VerifyPasswordAndClose();
    // The application's message hook: every key press asks to close; the system's requests
    // to start a screensaver or power the monitor down are dropped.
    void AppMessage(TMsg& Msg, bool& Handled);
    // Print Screen: the clipboard as it was, then a close request.
    void WMHotKey(int32_t HotKeyId);

    int32_t MouseMoves() const { return FCore->Rules().Moves(); }
    // Two seconds since the window was shown and, once frames are drawn, two seconds of
    // them: a saver that draws nothing (its screen unseen) is ended all the same.
    bool GracePeriodOver() const;
    bool CloseRequestInProgress() const { return FCloseInProgress; }

private:
    // The window's stored description: components in order, their values, then Loaded.
    void SetUpComponents();
    // What every input does: the cursor comes back, then a close request; nothing while a
    // request is still being answered or the window already closes.
    void InputRequestsClose();
    void CloseSaver();
    // What the clipboard holds now is what would be put back over a picture of the saver.
    void StartClipboardGuard();
    // The user's latest content back over a picture of the saver, once the guard has heard
    // of every change made before.
    void RestoreClipboard();
    // Every taskbar showing now is hidden and remembered, to be shown again at the end.
    void HideTaskbars();
    // The window over the whole desktop, the credit line at the top of the primary monitor
    // and the scene once on every monitor.
    void CoverDesktop();
    TMonitorLayout CurrentLayout();
    // A close request when another program's window is in front; true when one was made.
    bool CheckWhatIsInFront();
    // The user's picture shown once it has come, or the error once it is given up on;
    // waits up to Wait for it.
    void CheckScene(std::chrono::milliseconds Wait = {});
    // Input that ends the saver, as the core judges it, requests the close.
    void Judge(TSaverCore::TInput Input);
    // The stored settings, read at their first use and kept for the run: the count and the
    // scene come from one read.
    const TSaverConfig& Settings();

    bool FActivatedOnce = false;
    std::vector<void*> FHiddenTaskbars;
    TTimer* FFrontCheck = nullptr;
    TTimer* FSceneCheck = nullptr;
    TTimer* FClipboardStart = nullptr;
    bool FHotKeyRegistered = false;
    bool FCloseInProgress = false;
    bool FClosing = false;
    bool FHookInstalled = false;
    std::unique_ptr<TClipboardGuard> FClipboardGuard;
    std::optional<TSaverConfig> FSettings;
    // The saver itself; this window is its front end on Windows.
    std::unique_ptr<TSaverCore> FCore;
};

// The preview mode: RunMode is set, then the banner is painted into the host window whose
// handle the argument gives, until that window is hidden or destroyed. A handle that is
// not a whole number raises EConvertError.
void EnterPreviewMode(TForm1& Form, const std::string& HostArgument);
void PaintPreview(TForm1& Form, const std::string& HostArgument);

// The password-change mode: the system's dialog, owned by the window whose handle the
// second argument gives (none when it is missing or not a number).
void ChangePassword(const std::string& ParentArgument);

} // namespace nivora
