#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/ScrollBar.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/OffscreenBuffer.h"
#include "platform/system/ScreenPresence.h"
#include "raster/ColorPalette.h"
#include "raster/DIBCanvas.h"
#include "sprites/AnimateThread.h"
#include "sprites/FrameDamage.h"
#include "sprites/SpriteEvents.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace nivora {

class TSpriteEngine;

// The control all sprites appear on. It owns an off-screen buffer with a pixel canvas over
// it and runs the frame: blank, background, move, draw, collide, copy to the window. A
// virtual area larger than the control can be scrolled by two offsets.
class TSpriteSurface : public TControl {
public:
    explicit TSpriteSurface(TComponent* AOwner);
    ~TSpriteSurface() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // Read by the pacing thread once per frame.
    int32_t AnimationInterval() const { return FAnimationInterval; }
    void SetAnimationInterval(int32_t Value) { FAnimationInterval = Value; }
    bool ShowPerformance() const { return FShowPerformance; }
    void SetShowPerformance(bool Value) { FShowPerformance = Value; }
    // The pacing thread, suspended while the surface is inactive.
    TAnimateThread* Thread() const { return FThread.get(); }
    bool AutoBlank() const { return FAutoBlank; }
    void SetAutoBlank(bool Value) { FAutoBlank = Value; }
    uint16_t AutoBlankColorIndex() const { return FAutoBlankColorIndex; }
    void SetAutoBlankColorIndex(uint16_t Value) { FAutoBlankColorIndex = Value; }
    TBitDepth BitDepth() const { return FBitDepth; }
    // Taken over at the next rebuild of the buffer only.
    void SetBitDepth(TBitDepth Value) { FBitDepth = Value; }

    // Each step puts the background back only where the last one drew, and the window gets
    // only what changed. BeforeSpriteRender (and the blank) then put the background back
    // where Damage() says, or everywhere when it says RestoreWhole; sprites that cannot tell
    // what they draw, AfterSpriteRender and the performance figure make the frame whole.
    // Off, every step puts back everything and the window gets every frame whole.
    bool DamageTracking() const { return FDamageTracking; }
    void SetDamageTracking(bool Value) { FDamageTracking = Value; }
    TFrameDamage& Damage() { return FDamage; }
    // Whether a sprite drawing onto Canvas reports to Damage().
    bool TracksDamageOf(const TDIBCanvas& Canvas) const {
        return FDamageTracking && &Canvas == &FDIBCanvas;
    }

    uint32_t NextSecond() const { return FNextSecond; }
    int32_t FrameCount() const { return FFrameCount; }
    int32_t FramesPerSecond() const { return FFramesPerSecond; }

    bool WrapHorizontal() const { return FWrapHorizontal; }
    void SetWrapHorizontal(bool Value) { FWrapHorizontal = Value; }
    bool WrapVertical() const { return FWrapVertical; }
    void SetWrapVertical(bool Value) { FWrapVertical = Value; }

    bool UseVirtualSize() const { return FUseVirtualSize; }
    void SetUseVirtualSize(bool Value);
    int32_t VirtualWidth() const { return FVirtualWidth; }
    void SetVirtualWidth(int32_t Value);
    int32_t VirtualHeight() const { return FVirtualHeight; }
    void SetVirtualHeight(int32_t Value);
    int32_t OffsetX() const { return FOffsetX; }
    void SetOffsetX(int32_t Value);
    int32_t OffsetY() const { return FOffsetY; }
    void SetOffsetY(int32_t Value);
    TScrollBar* ScrollBarHorz() const { return FScrollBarHorz; }
    void SetScrollBarHorz(TScrollBar* Value);
    TScrollBar* ScrollBarVert() const { return FScrollBarVert; }
    void SetScrollBarVert(TScrollBar* Value);

    // Attached engines, highest Priority first; not owned.
    std::vector<TSpriteEngine*>& Engines() { return FEngines; }
    void AddEngine(TSpriteEngine* Engine);
    void RemoveEngine(TSpriteEngine* Engine);

    // The 256 colours of the bd8 mode; not owned.
    TColorPalette* ColorPalette() const { return FColorPalette; }
    void SetColorPalette(TColorPalette* Value);

    // A copy of Source in this surface's pixel format, owned by the caller. In bd8 it needs
    // a ColorPalette and raises Exception without one.
    std::unique_ptr<TBitmap> ConvertBitmap(const TBitmap& Source) const;
    // ConvertBitmap as a call of its own, holding copies of what it needs: usable on another
    // thread, and after the surface is gone.
    using TConverter = std::function<std::unique_ptr<TBitmap>(const TBitmap& Source)>;
    TConverter Converter() const;
    // Makes an empty bitmap one of this surface's pixel format (with its palette in bd8), so
    // that a picture decoded into it needs no converted copy; a call of its own like Converter.
    using TShaper = std::function<void(TBitmap& Empty)>;
    TShaper Shaper() const;

    // One step: everything moves and is drawn; the frame goes to the window when MayPresent
    // and a new display refresh has begun since the last one that did.
    void RenderFrame(bool MayPresent = true);
    // How many steps one hand-over of the pacing thread runs: those that fit in one display
    // refresh, so the window gets the last of them, or one where no rate is known.
    int32_t StepsPerHandOver();

    TDIBCanvas& DIBCanvas() { return FDIBCanvas; }
    IOffscreenBuffer& Buffer() { return *FBuffer; }
    // Replaces the platform's buffer (tests and headless runs use one in memory); the
    // next frame builds it.
    void SetBuffer(std::unique_ptr<IOffscreenBuffer> Value);
    bool BufferReady() const { return FBufferReady; }
    // The millisecond clock read for the performance figure and the refresh pacing.
    void SetClock(std::function<uint32_t()> Clock) { FClock = std::move(Clock); }
    // Whether anyone can see the window, and its display's refresh rate; the platform's
    // watch unless replaced.
    void SetPresence(std::unique_ptr<IScreenPresence> Value) { FPresence = std::move(Value); }
    // The last frame was not run because nobody could see it. Read by the pacing thread.
    bool Paused() const { return FPaused; }

    // A positive width is rounded down to a multiple of 4.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    // While inactive, a white box with a black frame shows the control's extent; while
    // active the next frame repaints.
    void Paint() override;
    virtual void ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, int32_t& ScrollPos);

    TNotifyEvent BeforeRender;
    TNotifyEvent AfterRender;
    TCanvasEvent BeforeSpriteRender;
    TCanvasEvent AfterSpriteRender;
    TNotifyEvent OnOffsetChange;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TSpriteEvent OnSpriteClick;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void BuildBuffer();
    // The palette's entries as the buffer's colour table.
    TPaletteEntries ColorTable() const;
    void SelectPalette();
    void FreeBuffer();
    void PresentFrame();
    void UpdateScrollBars();
    void SetOffset(int32_t& Offset, TScrollBar* Bar, int32_t Value);
    void LinkScrollBar(TScrollBar*& Bar, TScrollBar* OtherBar, TScrollBar* Value);
    void SpriteHitTest(int32_t X, int32_t Y);
    bool PresentDue();
    int32_t ToVirtualX(int32_t X) const { return X + FOffsetX; }
    int32_t ToVirtualY(int32_t Y) const { return Y + FOffsetY; }

    bool FActive = false;
    std::atomic<int32_t> FAnimationInterval = 0;
    bool FShowPerformance = false;
    std::unique_ptr<TAnimateThread> FThread;
    bool FAutoBlank = false;
    uint16_t FAutoBlankColorIndex = 0;
    uint32_t FNextSecond = 0;
    int32_t FFrameCount = 0;
    int32_t FFramesPerSecond = 0;
    std::vector<TSpriteEngine*> FEngines;
    // The engine lists of the frames under way (a handler may run a nested one).
    std::vector<std::vector<TSpriteEngine*>*> FDriven;
    bool FWrapHorizontal = false;
    bool FWrapVertical = false;
    bool FUseVirtualSize = false;
    int32_t FVirtualHeight = 0;
    int32_t FOffsetY = 0;
    int32_t FOffsetX = 0;
    int32_t FVirtualWidth = 0;
    TScrollBar* FScrollBarHorz = nullptr;
    TScrollBar* FScrollBarVert = nullptr;
    TColorPalette* FColorPalette = nullptr;
    bool FUpdatingScrollBars = false;
    TDIBCanvas FDIBCanvas;
    std::unique_ptr<IOffscreenBuffer> FBuffer;
    bool FBufferReady = false;
    TBitDepth FBitDepth = bd8;
    std::function<uint32_t()> FClock;
    std::unique_ptr<IScreenPresence> FPresence;
    std::atomic<bool> FPaused = false;
    bool FDamageTracking = false;
    TFrameDamage FDamage;
    std::vector<TRect> FPresentRects;
    bool FPresentedOnce = false;
    uint64_t FPresentedRefresh = 0;
};

} // namespace nivora
