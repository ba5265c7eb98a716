#include "sprites/SpriteSurface.h"

#include "platform/core/Exceptions.h"
#include "platform/system/System.h"
#include "platform/threads/Synchronize.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteEngineError.h"

#include <algorithm>
#include <string>

namespace nivora {

namespace {

TPixelFormat FormatOf(TBitDepth Depth) {
    switch (Depth) {
    case bd8:
        return pf8bit;
    case bd15:
        return pf15bit;
    case bd16:
        break;
    }
    return pf16bit;
}

void FillArea(TDIBCanvas& Canvas, const TRect& R, uint16_t Color) {
    const TRowView Rows = Canvas.Rows();
    const int32_t Count = R.Right - R.Left;
    for (int32_t Y = R.Top; Y < R.Bottom; ++Y) {
        if (Canvas.BitDepth() == bd8)
            TDIBCanvas::FillBytes(Rows.At(R.Left, Y, 1), Count, static_cast<uint8_t>(Color));
        else
            TDIBCanvas::FillWords(Rows.At(R.Left, Y, 2), Count, Color);
    }
}

} // namespace

TSpriteSurface::TSpriteSurface(TComponent* AOwner)
    : TControl(AOwner), FBuffer(CreateOffscreenBuffer(*this)), FClock(TimeGetTime),
      FPresence(CreateScreenPresence(*this)) {
    FThread = std::make_unique<TAnimateThread>(this);
    SetOpaque(true); // every pixel comes from Paint or a frame
    SetBounds(Left(), Top(), 185, 41);
    FVirtualWidth = 185;
    FVirtualHeight = 41;
}

TSpriteSurface::~TSpriteSurface() {
    SetActive(false);
    // Ends and joins the pacing thread before anything a frame uses goes.
    FThread.reset();
    FEngines.clear();
    if (FBufferReady)
        FreeBuffer();
}

void TSpriteSurface::SetActive(bool Value) {
    if (Value == FActive)
        return;
    FActive = Value;
    if (FThread == nullptr)
        return;
    if (Value) {
        // Frames are handed over to the thread that starts the surface. A program with a loop
        // of its own has named it already, once its display was set up; this is for the rest.
        InitMainThread();
        FThread->Resume();
    } else
        FThread->Suspend();
}

void TSpriteSurface::SetUseVirtualSize(bool Value) {
    FUseVirtualSize = Value;
    if (!Value) {
        FVirtualWidth = Width();
        FVirtualHeight = Height();
        FOffsetX = 0;
        FOffsetY = 0;
    }
}

void TSpriteSurface::SetVirtualWidth(int32_t Value) {
    if (FUseVirtualSize)
        FVirtualWidth = Value;
    UpdateScrollBars();
}

void TSpriteSurface::SetVirtualHeight(int32_t Value) {
    if (FUseVirtualSize)
        FVirtualHeight = Value;
    UpdateScrollBars();
}

void TSpriteSurface::SetOffsetX(int32_t Value) {
    SetOffset(FOffsetX, FScrollBarHorz, Value);
}

void TSpriteSurface::SetOffsetY(int32_t Value) {
    SetOffset(FOffsetY, FScrollBarVert, Value);
}

void TSpriteSurface::SetOffset(int32_t& Offset, TScrollBar* Bar, int32_t Value) {
    if (!FUseVirtualSize)
        return;
    Offset = Value;
    FUpdatingScrollBars = true;
    if (Bar != nullptr)
        Bar->SetPosition(Value);
    FUpdatingScrollBars = false;
    if (OnOffsetChange)
        OnOffsetChange(this);
}

void TSpriteSurface::SetScrollBarHorz(TScrollBar* Value) {
    LinkScrollBar(FScrollBarHorz, FScrollBarVert, Value);
}

void TSpriteSurface::SetScrollBarVert(TScrollBar* Value) {
    LinkScrollBar(FScrollBarVert, FScrollBarHorz, Value);
}

void TSpriteSurface::LinkScrollBar(TScrollBar*& Bar, TScrollBar* OtherBar, TScrollBar* Value) {
    if (Bar != nullptr && Bar != Value && Bar != OtherBar)
        RemoveFreeNotification(Bar);
    Bar = Value;
    if (Value == nullptr)
        return;
    FreeNotification(Value);
    if (!IsDesigning())
        Value->OnScroll = [this](TObject* Sender, TScrollCode Code, int32_t& Pos) {
            ScrollBarScroll(Sender, Code, Pos);
        };
}

// The bar that scrolled is read from the event, which carries its new position; the bar
// itself takes that position only after the event.
void TSpriteSurface::ScrollBarScroll(TObject* Sender, TScrollCode, int32_t& ScrollPos) {
    if (FUpdatingScrollBars)
        return;
    if (FScrollBarHorz != nullptr)
        SetOffsetX(Sender == FScrollBarHorz ? ScrollPos : FScrollBarHorz->Position());
    if (FScrollBarVert != nullptr)
        SetOffsetY(Sender == FScrollBarVert ? ScrollPos : FScrollBarVert->Position());
}

void TSpriteSurface::UpdateScrollBars() {
    if (FScrollBarHorz != nullptr) {
        FScrollBarHorz->SetEnabled(Width() < FVirtualWidth);
        if (FScrollBarHorz->Enabled())
            FScrollBarHorz->SetMax(FVirtualWidth - Width());
    }
    if (FScrollBarVert != nullptr) {
        FScrollBarVert->SetEnabled(Height() < FVirtualHeight);
        if (FScrollBarVert->Enabled())
            FScrollBarVert->SetMax(FVirtualHeight - Height());
    }
}

void TSpriteSurface::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    // The pixel canvas takes only widths that are a multiple of 4.
    if (AWidth > 0)
        AWidth -= AWidth % 4;
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (!FUseVirtualSize) {
        FVirtualWidth = Width();
        FVirtualHeight = Height();
    }
    UpdateScrollBars();
}

void TSpriteSurface::AddEngine(TSpriteEngine* Engine) {
    FEngines.push_back(Engine);
    SortEngines(this);
}

void TSpriteSurface::RemoveEngine(TSpriteEngine* Engine) {
    auto It = std::find(FEngines.begin(), FEngines.end(), Engine);
    if (It != FEngines.end())
        FEngines.erase(It);
    for (std::vector<TSpriteEngine*>* Driven : FDriven)
        std::replace(Driven->begin(), Driven->end(), Engine, static_cast<TSpriteEngine*>(nullptr));
}

void TSpriteSurface::SetColorPalette(TColorPalette* Value) {
    if (FColorPalette != nullptr && FColorPalette != Value)
        RemoveFreeNotification(FColorPalette);
    FColorPalette = Value;
    if (Value != nullptr)
        FreeNotification(Value);
}

TPaletteEntries TSpriteSurface::ColorTable() const {
    TPaletteEntries Table{};
    for (std::size_t I = 0; I < Table.size(); ++I) {
        const uint32_t E = FColorPalette->GetEntry(static_cast<uint8_t>(I));
        Table[I] =
            TPaletteEntry{static_cast<uint8_t>(E & 0xFFu), static_cast<uint8_t>((E >> 8) & 0xFFu),
                          static_cast<uint8_t>((E >> 16) & 0xFFu), 0};
    }
    return Table;
}

// Only an 8-bit buffer shows its indexes through the palette.
void TSpriteSurface::SelectPalette() {
    if (FDIBCanvas.BitDepth() != bd8 || FColorPalette == nullptr || !FBufferReady)
        return;
    FBuffer->SelectPalette(reinterpret_cast<void*>(FColorPalette->PaletteHandle()));
}

std::unique_ptr<TBitmap> TSpriteSurface::ConvertBitmap(const TBitmap& Source) const {
    return Converter()(Source);
}

TSpriteSurface::TConverter TSpriteSurface::Converter() const {
    return [Shape = Shaper()](const TBitmap& Source) {
        auto Result = std::make_unique<TBitmap>();
        Shape(*Result);
        Result->SetSize(Source.Width(), Source.Height());
        Result->Draw(0, 0, Source);
        return Result;
    };
}

TSpriteSurface::TShaper TSpriteSurface::Shaper() const {
    if (FBitDepth == bd8 && FColorPalette == nullptr)
        throw Exception("ColorPalette property must be assigned");
    const TPixelFormat Format = FormatOf(FBitDepth);
    const bool Paletted = FBitDepth == bd8;
    const TPaletteEntries Table = Paletted ? ColorTable() : TPaletteEntries{};
    return [Format, Paletted, Table](TBitmap& Empty) {
        Empty.SetPixelFormat(Format);
        // The palette comes first so that Draw maps the colours onto it.
        if (Paletted)
            Empty.SetPalette(Table);
    };
}

void TSpriteSurface::SetBuffer(std::unique_ptr<IOffscreenBuffer> Value) {
    FreeBuffer();
    FBuffer = std::move(Value);
}

void TSpriteSurface::Paint() {
    // The window lost what it showed, or gets the box below: the next frame goes whole.
    FDamage.PresentWhole();
    TCanvas* Window = Canvas();
    if (FActive || Window == nullptr)
        return;
    Window->Brush().Color = clWhite;
    Window->Brush().Style = bsSolid;
    Window->FillRect(Window->ClipRect());
    Window->Pen().Color = clBlack;
    Window->Rectangle(TRect{0, 0, Width() - 1, Height() - 1});
}

void TSpriteSurface::BuildBuffer() {
    const TPixelFormat Format = FormatOf(FDIBCanvas.BitDepth());
    TPaletteEntries Table{};
    const bool HasTable = Format == pf8bit && FColorPalette != nullptr;
    if (HasTable)
        Table = ColorTable();
    void* Bits = FBuffer->Build(Format, FDIBCanvas.Width(), FDIBCanvas.Height(),
                                FDIBCanvas.BufferSize(), HasTable ? &Table : nullptr);
    FDIBCanvas.SetBits(Bits);
    FDamage.Reset(FDIBCanvas.Width(), FDIBCanvas.Height());
    // Without pixels the next frame tries again; meanwhile frames draw nothing.
    FBufferReady = Bits != nullptr;
    SelectPalette();
}

void TSpriteSurface::FreeBuffer() {
    FBuffer->Free();
    FDIBCanvas.SetBits(nullptr);
    FBufferReady = false;
}

void TSpriteSurface::RenderFrame(bool MayPresent) {
    // Nobody can see it: no frame at all, and the snow waits where it is.
    FPaused = !FPresence->Seen();
    if (FPaused)
        return;
    // An 8-bit frame without colours would be meaningless: stop rather than draw.
    if (FBitDepth == bd8 && FColorPalette == nullptr) {
        SetActive(false);
        throw EVantor("ColorPalette property must be assigned");
    }
    if (!FBufferReady)
        BuildBuffer();
    if (BeforeRender)
        BeforeRender(this);
    ++FFrameCount;
    if (FDIBCanvas.Width() != Width() || FDIBCanvas.Height() != Height()) {
        FreeBuffer();
        FDIBCanvas.SetBitDepth(FBitDepth);
        FDIBCanvas.SetWidth(Width());
        FDIBCanvas.SetHeight(Height());
        BuildBuffer();
    }
    SelectPalette();

    // A buffer that could not be made is never drawn through; sprites still move.
    const bool CanDraw = FDIBCanvas.Bits() != nullptr;
    TCanvas* Canvas = CanDraw ? FBuffer->Canvas() : nullptr;
    if (!FDamageTracking)
        FDamage.AddWhole();
    FDamage.NextStep();
    if (CanDraw && FAutoBlank && FDamage.RestoreWhole())
        FDIBCanvas.Fill(FAutoBlankColorIndex);
    else if (CanDraw && FAutoBlank)
        for (const TRect& R : FDamage.Restore())
            FillArea(FDIBCanvas, R, FAutoBlankColorIndex);
    if (CanDraw && BeforeSpriteRender)
        BeforeSpriteRender(this, Canvas, &FDIBCanvas);

    // A copy: a handler may attach, detach or free engines mid-frame. One that joins waits
    // for the next frame; one that leaves is blanked here by RemoveEngine and not called again.
    std::vector<TSpriteEngine*> Engines = FEngines;
    FDriven.push_back(&Engines);
    struct TDriven {
        std::vector<std::vector<TSpriteEngine*>*>& List;
        ~TDriven() { List.pop_back(); }
    } Driven{FDriven};
    for (TSpriteEngine* const& Engine : Engines)
        if (Engine != nullptr)
            Engine->MoveSprites();
    for (TSpriteEngine* const& Engine : Engines) {
        if (CanDraw && Engine != nullptr)
            Engine->RenderSprites(Canvas, FDIBCanvas);
        if (Engine != nullptr)
            Engine->CheckCollisions();
    }

    if (CanDraw && AfterSpriteRender) {
        AfterSpriteRender(this, Canvas, &FDIBCanvas);
        FDamage.AddWhole();
    }
    if (FShowPerformance) {
        if (FClock() > FNextSecond) {
            FNextSecond = FClock() + 1000;
            FFramesPerSecond = FFrameCount;
            FFrameCount = 0;
        }
        if (Canvas != nullptr) {
            Canvas->Brush().Color = clBlack;
            Canvas->Brush().Style = bsSolid;
            Canvas->Font() = Font();
            Canvas->TextOut(4, 4, std::to_string(FFramesPerSecond));
            FDamage.AddWhole();
        }
    }
    if (CanDraw && MayPresent && PresentDue())
        PresentFrame();
    if (AfterRender)
        AfterRender(this);
    ProcessMessages();
}

void TSpriteSurface::PresentFrame() {
    const int32_t Width = FDIBCanvas.Width(), Height = FDIBCanvas.Height();
    if (FDamage.TakePresent(FPresentRects, FBuffer->MostPresentRects()) && FDamageTracking)
        FBuffer->PresentRects(Width, Height, FPresentRects);
    else
        FBuffer->Present(Width, Height);
}

int32_t TSpriteSurface::StepsPerHandOver() {
    const int32_t Rate = FPresence->RefreshRate();
    const int32_t Interval = FAnimationInterval;
    if (Rate <= 0 || Interval <= 0)
        return 1;
    return std::max(1, 1000 / Rate / Interval);
}

// The display shows one picture a refresh; frames in between are drawn all the same, so the
// one that reaches the window is exactly the frame of its step.
bool TSpriteSurface::PresentDue() {
    const int32_t Rate = FPresence->RefreshRate();
    if (Rate <= 0)
        return true;
    const uint64_t Refresh = uint64_t{FClock()} * static_cast<uint64_t>(Rate) / 1000;
    if (FPresentedOnce && Refresh == FPresentedRefresh)
        return false;
    FPresentedOnce = true;
    FPresentedRefresh = Refresh;
    return true;
}

void TSpriteSurface::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    TControl::MouseDown(Button, Shift, X, Y);
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, ToVirtualX(X), ToVirtualY(Y));
}

void TSpriteSurface::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    TControl::MouseMove(Shift, X, Y);
    if (OnMouseMove)
        OnMouseMove(this, Shift, ToVirtualX(X), ToVirtualY(Y));
}

void TSpriteSurface::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    TControl::MouseUp(Button, Shift, X, Y);
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, ToVirtualX(X), ToVirtualY(Y));
    if (OnSpriteClick)
        SpriteHitTest(ToVirtualX(X), ToVirtualY(Y));
}

// The first sprite visited wins: the lowest engine in drawing order and, within it, the
// sprite drawn first, which is the one underneath.
void TSpriteSurface::SpriteHitTest(int32_t X, int32_t Y) {
    for (TSpriteEngine* Engine : FEngines) {
        if (!Engine->ClickSprites())
            continue;
        for (int32_t I = 0; I < Engine->SpriteCount(); ++I) {
            TSprite* Sprite = Engine->Sprites(I);
            if (!Sprite->Visible())
                continue;
            TRect R;
            Sprite->GetViewRect(R);
            OffsetRect(R, FOffsetX, FOffsetY);
            if (PtInRect(R, TPoint{X, Y})) {
                OnSpriteClick(this, Sprite);
                return;
            }
        }
    }
}

void TSpriteSurface::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent == nullptr)
        return;
    if (AComponent == FScrollBarHorz)
        FScrollBarHorz = nullptr;
    if (AComponent == FScrollBarVert)
        FScrollBarVert = nullptr;
    if (AComponent == FColorPalette)
        FColorPalette = nullptr;
    // An engine that goes is forgotten at once; mid-frame, it is not driven again.
    const auto Engine = std::find_if(FEngines.begin(), FEngines.end(), [AComponent](auto* E) {
        return static_cast<TComponent*>(E) == AComponent;
    });
    if (Engine != FEngines.end())
        RemoveEngine(*Engine);
}

} // namespace nivora
