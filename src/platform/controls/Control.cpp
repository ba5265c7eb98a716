#include "platform/controls/Control.h"
#include "platform/core/ScopeExit.h"

#include <algorithm>
#include <utility>

namespace nivora {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // Children are someone else's to free; they only lose their parent, and their windows,
    // which live inside ours.
    for (TControl* Child : FControls) {
        Child->DestroyHandle();
        Child->FParent = nullptr;
    }
    FControls.clear();
    FPeer.reset();
    if (FParent != nullptr) {
        TControl* OldParent = FParent;
        FParent = nullptr;
        std::erase(OldParent->FControls, this);
        if (FAlign != alNone && FVisible)
            OldParent->Realign();
    }
}

void TControl::SetParent(TControl* AParent) {
    if (AParent == FParent || AParent == this)
        return;
    TControl* OldParent = FParent;
    if (OldParent != nullptr)
        std::erase(OldParent->FControls, this);
    FParent = AParent;
    if (AParent != nullptr)
        AParent->FControls.push_back(this);
    if (FParentColor && AParent != nullptr)
        ApplyColor(AParent->FColor);

    const bool ParentHasWindow = AParent != nullptr && AParent->HandleAllocated();
    if (!HandleAllocated()) {
        if (ParentHasWindow)
            HandleNeeded();
    } else if (ParentHasWindow) {
        FPeer->ParentChanged();
    } else {
        DestroyHandle();
    }

    if (FAlign != alNone && FVisible) {
        if (OldParent != nullptr)
            OldParent->Realign();
        ParentRealign();
    }
}

TRect TControl::ClientRect() const {
    if (HandleAllocated())
        return FPeer->ClientRect();
    return TRect{0, 0, FWidth, FHeight};
}

void TControl::SetClientSize(int32_t AWidth, int32_t AHeight) {
    if (!HandleAllocated())
        FWantedClientSize = TPoint{AWidth, AHeight};
    const TRect Client = ClientRect();
    SetBounds(FLeft, FTop, FWidth - Client.Right + AWidth, FHeight - Client.Bottom + AHeight);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    ApplyBounds(ALeft, ATop, AWidth, AHeight, false);
}

void TControl::WindowBoundsChanged(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    ApplyBounds(ALeft, ATop, AWidth, AHeight, true);
}

void TControl::ApplyBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight,
                           bool FromWindow) {
    const bool Moved = ALeft != FLeft || ATop != FTop;
    const bool Resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (!FromWindow && HandleAllocated())
        FPeer->BoundsChanged();
    if (Resized) {
        Realign();
        if (OnResize)
            OnResize(this);
    }
    // An aligned control that is moved or sized by hand goes back where its alignment says.
    if ((Moved || Resized) && FAlign != alNone)
        ParentRealign();
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign)
        return;
    const bool WasAligned = FAlign != alNone;
    FAlign = Value;
    if (WasAligned || Value != alNone)
        ParentRealign();
}

void TControl::ParentRealign() {
    if (FParent != nullptr)
        FParent->Realign();
}

void TControl::Realign() {
    // Aligning moves children, whose moves would ask for another alignment.
    if (FAligning || IsDestroying())
        return;
    FAligning = true;
    const TScopeExit Done([this] { FAligning = false; });
    AlignControls();
}

void TControl::AlignControls() {
    TRect Rest = ClientRect();
    // A child may change the size it is given (the sprite surface keeps its width a multiple
    // of 4), so the edges move by what it took.
    for (const TAlign Kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* Child : std::vector<TControl*>(FControls)) {
            if (Child->FAlign != Kind || !Child->FVisible || Child->FParent != this)
                continue;
            const int32_t W = std::max(0, Rest.Right - Rest.Left);
            const int32_t H = std::max(0, Rest.Bottom - Rest.Top);
            switch (Kind) {
            case alTop:
                Child->SetBounds(Rest.Left, Rest.Top, W, Child->FHeight);
                Rest.Top += Child->FHeight;
                break;
            case alBottom:
                Child->SetBounds(Rest.Left, Rest.Bottom - Child->FHeight, W, Child->FHeight);
                Rest.Bottom -= Child->FHeight;
                break;
            case alLeft:
                Child->SetBounds(Rest.Left, Rest.Top, Child->FWidth, H);
                Rest.Left += Child->FWidth;
                break;
            case alRight:
                Child->SetBounds(Rest.Right - Child->FWidth, Rest.Top, Child->FWidth, H);
                Rest.Right -= Child->FWidth;
                break;
            case alClient:
                Child->SetBounds(Rest.Left, Rest.Top, W, H);
                break;
            case alNone:
                break;
            }
        }
    }
}

void TControl::SetVisible(bool Value) {
    if (Value == FVisible)
        return;
    FVisible = Value;
    if (HandleAllocated())
        FPeer->VisibleChanged();
    if (FAlign != alNone)
        ParentRealign();
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    PropertiesChanged();
}

void TControl::SetColor(TColor Value) {
    FParentColor = false;
    ApplyColor(Value);
}

void TControl::SetParentColor(bool Value) {
    FParentColor = Value;
    if (Value && FParent != nullptr)
        ApplyColor(FParent->FColor);
}

void TControl::ApplyColor(TColor Value) {
    if (Value == FColor)
        return;
    FColor = Value;
    PropertiesChanged();
    for (TControl* Child : FControls)
        if (Child->FParentColor)
            Child->ApplyColor(Value);
}

void TControl::ChangeScale(int32_t M, int32_t D) {
    if (M == D || M <= 0 || D <= 0)
        return;
    const auto Scale = [M, D](int32_t Value) { return MulDiv(Value, M, D); };
    {
        // The layout holds still meanwhile: each child scales from where it was, not from
        // where a sibling's new size would have pushed it.
        const bool WasAligning = std::exchange(FAligning, true);
        const TScopeExit Done([this, WasAligning] { FAligning = WasAligning; });
        if (WindowKind() == wkForm) {
            const TPoint Client =
                FWantedClientSize ? *FWantedClientSize : TPoint{ClientWidth(), ClientHeight()};
            // Asked again by the window once it exists, if it does not yet.
            FWantedClientSize.reset();
            SetClientSize(Scale(Client.X), Scale(Client.Y));
        } else {
            const int32_t NewLeft = Scale(FLeft);
            const int32_t NewTop = Scale(FTop);
            SetBounds(NewLeft, NewTop, Scale(FLeft + FWidth) - NewLeft,
                      Scale(FTop + FHeight) - NewTop);
        }
        // After the bounds: a label sized by its text measures it in the new font.
        TFont Scaled = FFont;
        Scaled.Height = Scale(FFont.Height);
        Scaled.PixelsPerInch = Scale(FFont.PixelsPerInch);
        SetFont(Scaled);
        for (TControl* Child : std::vector<TControl*>(FControls))
            Child->ChangeScale(M, D);
    }
    Realign();
}

void TControl::SetCaption(const std::string& Value) {
    if (Value == FCaption)
        return;
    FCaption = Value;
    PropertiesChanged();
    TextChanged();
}

void TControl::SetFont(const TFont& Value) {
    if (Value == FFont)
        return;
    FFont = Value;
    PropertiesChanged();
    FontChanged();
}

void TControl::SetHint(const std::string& Value) {
    if (Value == FHint)
        return;
    FHint = Value;
    PropertiesChanged();
}

void TControl::SetShowHint(bool Value) {
    if (Value == FShowHint)
        return;
    FShowHint = Value;
    PropertiesChanged();
}

void TControl::PropertiesChanged() {
    if (HandleAllocated())
        FPeer->PropertiesChanged();
}

bool TControl::HandleAllocated() const {
    return FPeer != nullptr && FPeer->HandleAllocated();
}

void* TControl::Handle() {
    HandleNeeded();
    return FPeer->Handle();
}

void TControl::HandleNeeded() {
    if (FPeer == nullptr)
        FPeer = CreateWindowPeer(*this, WindowKind());
    if (FPeer->HandleAllocated())
        return;
    if (WindowKind() != wkForm) {
        if (FParent == nullptr)
            return;
        FParent->HandleNeeded();
        // Making the parent's window makes its children's, this one's among them.
        if (FPeer->HandleAllocated() || !FParent->HandleAllocated())
            return;
    }
    FPeer->CreateHandle();
    if (!FPeer->HandleAllocated())
        return;
    for (TControl* Child : std::vector<TControl*>(FControls))
        Child->HandleNeeded();
    // A form's client area is smaller than its window once it has a border.
    if (FWantedClientSize) {
        const TPoint Wanted = *FWantedClientSize;
        FWantedClientSize.reset();
        SetClientSize(Wanted.X, Wanted.Y);
    }
    Realign();
}

void TControl::DestroyHandle() {
    if (!HandleAllocated())
        return;
    for (TControl* Child : FControls)
        Child->DestroyHandle();
    FPeer->DestroyHandle();
}

TCanvas* TControl::Canvas() {
    if (FPaintCanvas != nullptr)
        return FPaintCanvas;
    return HandleAllocated() ? FPeer->Canvas() : nullptr;
}

void TControl::Invalidate() {
    if (HandleAllocated())
        FPeer->Invalidate();
}

void TControl::Update() {
    if (HandleAllocated())
        FPeer->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::PaintWith(TCanvas& ACanvas) {
    TCanvas* const Previous = FPaintCanvas;
    FPaintCanvas = &ACanvas;
    const TScopeExit Done([this, Previous] { FPaintCanvas = Previous; });
    Paint();
}

void TControl::Paint() {}

void TControl::SetFocus() {
    HandleNeeded();
    if (FPeer != nullptr)
        FPeer->SetFocus();
    if (TControl* Form = TopLevelControl(); Form != nullptr && Form != this)
        Form->ChildFocused(this);
}

bool TControl::Focused() const {
    return FPeer != nullptr && FPeer->Focused();
}

TControl* TControl::TopLevelControl() {
    TControl* C = this;
    while (C->FParent != nullptr)
        C = C->FParent;
    return C;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft)
        FClicking = FClickEvents;
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    const bool Clicked =
        Button == mbLeft && std::exchange(FClicking, false) && PtInRect(ClientRect(), TPoint{X, Y});
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
    if (Clicked)
        Click();
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::MouseEnter() {
    if (std::exchange(FMouseInControl, true))
        return;
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::MouseLeave() {
    if (!std::exchange(FMouseInControl, false))
        return;
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TControl::KeyPress(char& Key) {
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
    bool Handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
    if (!Handled) {
        const TMouseWheelUpDownEvent& Turn = WheelDelta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
        if (Turn)
            Turn(this, Shift, MousePos, Handled);
    }
    return Handled;
}

void TControl::DispatchKeyDown(uint16_t& Key, TShiftState Shift) {
    TControl* Form = TopLevelControl();
    if (Form != this && Form->PreviewsKeys()) {
        Form->KeyDown(Key, Shift);
        if (Key == 0)
            return;
    }
    KeyDown(Key, Shift);
}

void TControl::DispatchKeyUp(uint16_t& Key, TShiftState Shift) {
    TControl* Form = TopLevelControl();
    if (Form != this && Form->PreviewsKeys()) {
        Form->KeyUp(Key, Shift);
        if (Key == 0)
            return;
    }
    KeyUp(Key, Shift);
}

void TControl::DispatchKeyPress(char& Key) {
    TControl* Form = TopLevelControl();
    if (Form != this && Form->PreviewsKeys()) {
        Form->KeyPress(Key);
        if (Key == 0)
            return;
    }
    KeyPress(Key);
}

bool TControl::WindowMessage(TMessage&) {
    return false;
}

} // namespace nivora
