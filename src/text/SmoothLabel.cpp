#include "text/SmoothLabel.h"

#include "platform/controls/SystemColors.h"
#include "text/CheckedMath.h"
#include "text/SmoothText.h"

namespace nivora {

namespace {

bool BreaksAfter(char Ch) {
    return Ch == ' ' || Ch == '-' || Ch == '/';
}

} // namespace

std::string StripAccelerators(const std::string& S) {
    if (S.find('&') == std::string::npos)
        return S;
    std::string Result;
    for (std::size_t I = 0; I < S.size(); ++I)
        if (S[I] != '&' || (I > 0 && S[I - 1] == '&'))
            Result += S[I];
    return Result;
}

std::string NextWord(const std::string& S, std::size_t Index) {
    const std::size_t Start = Index + 1;
    for (std::size_t I = Start; I < S.size(); ++I) {
        if (S[I] == ' ')
            return S.substr(Start, I - Start);
        if (S[I] == '-' || S[I] == '/')
            return S.substr(Start, I - Start + 1);
    }
    return Start < S.size() ? S.substr(Start) : std::string();
}

TSmoothLabel::TSmoothLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
    Font().Name = "Arial";
    SetOpaque(true);
}

void TSmoothLabel::Loaded() {
    TCustomLabel::Loaded();
    AdjustBounds();
}

void TSmoothLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    if (Value && AutoSize())
        SetAutoSize(false);
    Invalidate();
}

TSmoothTextEngine& TSmoothLabel::TextEngine() const {
    return FTextEngine != nullptr ? *FTextEngine : SmoothTextEngine();
}

void TSmoothLabel::SetTextEngine(TSmoothTextEngine* Value) {
    FTextEngine = Value;
    Invalidate();
}

void TSmoothLabel::AdjustBounds() {
    if (Align() != alNone && AutoSize())
        SetAutoSize(false);
    if (FWordWrap && AutoSize())
        SetWordWrap(false);
    if (!AutoSize())
        return;
    TSmoothTextEngine& Engine = TextEngine();
    const int32_t W = Engine.SmoothTextWidth(Font(), StripAccelerators(Caption()));
    const int32_t H = Engine.SmoothTextHeight(Font(), Caption());
    int32_t NewLeft = Left();
    if (Alignment() == taRightJustify)
        NewLeft = CheckedSub(CheckedAdd(Left(), Width()), W);
    else if (Alignment() == taCenter)
        NewLeft = CheckedAdd(Left(), CheckedSub(Width(), W) / 2);
    SetBounds(NewLeft, Top(), W, CheckedAdd(CheckedAdd(H, H / 10), 1));
}

void TSmoothLabel::Paint() {
    TCanvas* C = Canvas();
    if (C == nullptr)
        return;
    C->Font() = Font();
    AdjustBounds();
    PaintBackground(*C);
    const TPoint Origin = ComputeOrigin(*C);
    if (Enabled())
        DrawCaption(*C, Origin.X, Origin.Y);
}

void TSmoothLabel::PaintBackground(TCanvas& C) {
    if (Transparent()) {
        PaintParentBeneath(C);
        C.Brush().Style = bsClear;
        return;
    }
    const TColor Fill = ColorToRGB(Color());
    C.Pen().Color = Fill;
    C.Brush() = TBrush{Fill, bsSolid};
    C.FillRect(ClientRect());
}

// The parent paints into this label's canvas, moved so that the parent's pixels beneath the
// label land on it; the label's own window would otherwise hide them.
void TSmoothLabel::PaintParentBeneath(TCanvas& C) {
    TControl* P = Parent();
    if (P == nullptr)
        return;
    const TBrush Brush = C.Brush();
    const TPen Pen = C.Pen();
    const TFont Font = C.Font();
    const TPoint Origin = C.Origin();
    const auto Restore = [&] {
        C.SetOrigin(Origin);
        C.Brush() = Brush;
        C.Pen() = Pen;
        C.Font() = Font;
    };
    C.SetOrigin(TPoint{CheckedSub(Origin.X, Left()), CheckedSub(Origin.Y, Top())});
    try {
        if (!P->Opaque()) {
            C.Brush() = TBrush{ColorToRGB(P->Color()), bsSolid};
            C.FillRect(P->ClientRect());
        }
        P->PaintWith(C);
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

TPoint TSmoothLabel::ComputeOrigin(TCanvas& C) {
    switch (Alignment()) {
    case taRightJustify:
        return TPoint{Width(), 0};
    case taCenter:
        return TPoint{RoundHalfEven(Width(), 2),
                      TextEngine().SmoothTextHeight(C.Font(), Caption()) / 2};
    case taLeftJustify:
        break;
    }
    return TPoint{0, 0};
}

void TSmoothLabel::DrawCaption(TCanvas& C, int32_t X, int32_t Y) {
    const std::string& Text = Caption();
    if (!FWordWrap) {
        DrawLine(C, Text, X, Y);
        return;
    }
    TSmoothTextEngine& Engine = TextEngine();
    std::string Line;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        Line += Text[I];
        const int32_t Needed =
            CheckedAdd(Engine.SmoothTextWidth(C.Font(), StripAccelerators(NextWord(Text, I))),
                       Engine.SmoothTextWidth(C.Font(), StripAccelerators(Line)));
        // A word longer than the label runs on to the next place where a line may break.
        if (Needed < Width() || !BreaksAfter(Text[I]))
            continue;
        if (!Line.empty() && Line.back() == ' ')
            Line.pop_back();
        if (Y <= Height())
            DrawLine(C, Line, X, Y);
        Y = CheckedAdd(Y, Engine.SmoothTextHeight(C.Font(), Line));
        Line.clear();
    }
    if (Y <= Height() && !Line.empty())
        DrawLine(C, Line, X, Y);
}

void TSmoothLabel::DrawLine(TCanvas& C, const std::string& Line, int32_t X, int32_t Y) {
    TSmoothTextEngine& Engine = TextEngine();
    if (!ShowAccelChar() || Line.find('&') == std::string::npos) {
        Engine.DrawSmoothText(C, X, Y, Alignment(), Line);
        return;
    }
    const int32_t Shown = Engine.SmoothTextWidth(C.Font(), StripAccelerators(Line));
    if (Alignment() == taRightJustify) {
        X = CheckedSub(X, Shown);
    } else if (Alignment() == taCenter) {
        X = CheckedSub(X, RoundHalfEven(Shown, 2));
        Y = CheckedSub(Y, Engine.SmoothTextHeight(C.Font(), Line) / 2);
    }
    for (std::size_t I = 0; I < Line.size(); ++I) {
        const char Ch = Line[I];
        if (Ch == '&' && (I == 0 || Line[I - 1] != '&'))
            continue;
        const std::string One(1, Ch);
        const bool Underlined =
            I >= 1 && Line[I - 1] == '&' && Ch != '&' && (I == 1 || Line[I - 2] != '&');
        if (Underlined) {
            const TFontStyles Style = C.Font().Style;
            C.Font().Style = Style | fsUnderline;
            try {
                Engine.DrawSmoothText(C, X, Y, taLeftJustify, One);
            } catch (...) {
                C.Font().Style = Style;
                throw;
            }
            C.Font().Style = Style;
        } else {
            Engine.DrawSmoothText(C, X, Y, taLeftJustify, One);
        }
        X = CheckedAdd(X, Engine.SmoothTextWidth(C.Font(), One));
    }
}

} // namespace nivora
