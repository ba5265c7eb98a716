#include "platform/controls/Label.h"

#include "platform/controls/SystemColors.h"
#include "platform/graphics/GlyphCanvas.h"

namespace nivora {

TLabel::TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
    SetParentColor(true);
}

void TLabel::Loaded() {
    TCustomLabel::Loaded();
    AdjustBounds();
}

std::string TLabel::ShownText() const {
    if (!ShowAccelChar())
        return Caption();
    // "&&" shows one "&"; a single "&" only marks the next character.
    std::string Shown;
    for (std::size_t I = 0; I < Caption().size(); ++I) {
        if (Caption()[I] == '&' && ++I == Caption().size())
            break;
        Shown += Caption()[I];
    }
    return Shown;
}

TPoint TLabel::TextSize(const std::string& Text) {
    if (FMeasuredSize.X < 0 || Text != FMeasuredText || !(Font() == FMeasuredFont)) {
        std::unique_ptr<IGlyphCanvas> Measure = CreateGlyphCanvas();
        Measure->SetFont(Font());
        // An empty line is still a line high.
        const std::string Sample = Text.empty() ? " " : Text;
        FMeasuredSize =
            TPoint{Text.empty() ? 0 : Measure->TextWidth(Sample), Measure->TextHeight(Sample)};
        FMeasuredText = Text;
        FMeasuredFont = Font();
    }
    return FMeasuredSize;
}

void TLabel::AdjustBounds() {
    if (!AutoSize() || IsLoading())
        return;
    const TPoint Size = TextSize(ShownText());
    int32_t NewLeft = Left();
    // A right-aligned label grows to the left.
    if (Alignment() == taRightJustify)
        NewLeft += Width() - Size.X;
    SetBounds(NewLeft, Top(), Size.X, Size.Y);
}

void TLabel::Paint() {
    TCanvas& C = *Canvas();
    const TRect Client = ClientRect();
    if (!Transparent()) {
        C.Brush() = TBrush{ColorToRGB(Color()), bsSolid};
        C.FillRect(Client);
    }
    const std::string Text = ShownText();
    if (Text.empty())
        return;
    int32_t X = Client.Left;
    const int32_t Room = Client.Right - Client.Left - TextSize(Text).X;
    if (Alignment() == taRightJustify)
        X += Room;
    else if (Alignment() == taCenter)
        X += Room / 2;
    C.Font() = Font();
    C.Font().Color = ColorToRGB(Font().Color);
    C.Brush().Style = bsClear;
    C.TextOut(X, Client.Top, Text);
}

} // namespace nivora
