#include "shell/SettingsDialog.h"

#include "platform/system/OpenURL.h"
#include "platform/system/System.h"
#include "shell/Pictures.h"
#include "shell/SaverSettings.h"
#include "shell/WebAddresses.h"

#include <cctype>

namespace nivora {

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
    SetUpComponents();
}

TForm2::~TForm2() = default;

namespace {

// Owned by the form, shown in Parent.
template <class T>
T* Place(TForm2* Form, const std::string& Name, int32_t Left, int32_t Top,
         TControl* Parent = nullptr) {
    auto* Control = MakeComponent<T>(Form, Name.c_str());
    Control->SetParent(Parent != nullptr ? Parent : Form);
    Control->SetLeft(Left);
    Control->SetTop(Top);
    return Control;
}

// Where the first setting's row starts: under the banner, the title and beside the donation
// picture. The rows' heights and their controls' places keep the dialog as it always was
// for the settings it always had.
constexpr int32_t SettingsTop = 128;
constexpr int32_t NumberRowHeight = 48;
constexpr int32_t ChoiceCaptionHeight = 24;
constexpr int32_t ChoicePitch = 32;
constexpr int32_t PathRowHeight = 56;
constexpr int32_t GroupRowHeight = 52;
constexpr int32_t GroupHeight = 44;
// The save button and the credit line under it.
constexpr int32_t SaveRowHeight = 72;

// The names the dialog's controls have always had; a new setting's take its ident.
struct TNames {
    std::string Caption, Edit, Note, Browse;
};
TNames NamesOf(const TSettingRow& Row) {
    if (&Row == &SnowCountSetting)
        return {"Label2", Row.Ident, "Label4", ""};
    if (&Row == &SceneSetting)
        return {"Label3", "", "", ""};
    if (&Row == &SceneImageSetting)
        return {"", "txtCustomBackImg", "", "Button1"};
    std::string Ident = Row.Ident;
    Ident[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Ident[0])));
    return {(Row.Grouped ? "group" : "label") + Ident, "edit" + Ident, "note" + Ident,
            "browse" + Ident};
}

int32_t RowHeight(const TSettingRow& Row) {
    switch (Row.Kind) {
    case TSettingRow::skNumber:
        return NumberRowHeight;
    case TSettingRow::skChoice:
        // The last button's row is as high as the next row needs.
        return Row.Grouped ? GroupRowHeight
                           : ChoiceCaptionHeight * 2 +
                                 ChoicePitch * static_cast<int32_t>(Row.Choices.size() - 1);
    case TSettingRow::skPath:
        return PathRowHeight;
    }
    return 0;
}

std::string RadioName(const TSettingChoice& Choice) {
    std::string Word = Choice.Word;
    Word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Word[0])));
    return "radio" + Word;
}

} // namespace

void TForm2::SetUpComponents() {
    SetName("Form2");
    SetCaption(SettingsCaption);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu);
    int32_t Height = SettingsTop + SaveRowHeight;
    for (const TSettingRow* Row : SettingsSchema)
        Height += RowHeight(*Row);
    SetClientSize(450, Height);
    SetScaled(true);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font().Name = "MS Sans Serif";
    Font().Height = -11;
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };

    Image1 = Place<TImage>(this, "Image1", 0, 0);
    Image1->SetAlign(alTop);
    LoadBanner(Image1->Picture());
    Image1->PictureChanged();
    Image1->SetAutoSize(true);
    Image1->SetCenter(true);
    Image1->SetHint("click to visit");
    Image1->SetShowHint(true);
    Image1->OnClick = [this](TObject* Sender) { Image1Click(Sender); };

    title1 = Place<TSmoothLabel>(this, "title1", 0, 86);
    title1->SetAlign(alTop);
    title1->SetHeight(19);
    title1->SetAutoSize(false);
    title1->SetAlignment(taCenter);
    title1->SetColor(clBlack);
    title1->Font().Name = "Arial";
    title1->Font().Height = -15;
    title1->Font().Color = clWhite;
    title1->SetCaption("This is donation-ware - please donate by clicking the picture");

    Image2 = Place<TImage>(this, "Image2", 329, 105);
    LoadDonationPicture(Image2->Picture());
    Image2->PictureChanged();
    Image2->SetAutoSize(true);
    Image2->SetCursor(crHandPoint);
    Image2->OnClick = [this](TObject* Sender) { Image2Click(Sender); };

    // The settings' rows, top to bottom, then the save button.
    int32_t Top = SettingsTop;
    for (const TSettingRow* Row : SettingsSchema) {
        PlaceSetting(*Row, Top);
        Top += RowHeight(*Row);
    }

    btnSave = Place<TColorButton>(this, "btnSave", 168, Top);
    btnSave->SetCaption("&Save Settings");
    btnSave->SetWidth(113);
    btnSave->SetHeight(33);
    btnSave->SetCursor(crHandPoint);
    btnSave->OnClick = [this](TObject* Sender) { btnSaveClick(Sender); };
    btnSave->OnMouseEnter = [this](TObject* Sender) { btnSaveMouseEnter(Sender); };
    btnSave->OnMouseLeave = [this](TObject* Sender) { btnSaveMouseLeave(Sender); };

    Label6 = Place<TLabel>(this, "Label6", 0, Top + SaveRowHeight - 13);
    Label6->SetAlign(alBottom);
    Label6->SetAlignment(taCenter);
    Label6->SetCaption("Nivora Screensaver by Nivora Software - nivora.example");
    Label6->SetCursor(crHandPoint);
    Label6->OnClick = [this](TObject* Sender) { Label6Click(Sender); };

    for (int32_t I = 0; I < ComponentCount(); ++I)
        Components(I)->Loaded();
}

void TForm2::PlaceSetting(const TSettingRow& Row, int32_t Top) {
    const TNames Names = NamesOf(Row);
    TSettingControls Controls{&Row, nullptr, {}, nullptr};
    switch (Row.Kind) {
    case TSettingRow::skNumber: {
        auto* Caption = Place<TLabel>(this, Names.Caption, 16, Top + 8);
        Caption->SetCaption(Row.Caption);
        auto* Edit = Place<TMaskEdit>(this, Names.Edit, 136, Top);
        Edit->SetWidth(49);
        Edit->SetHeight(21);
        // As many digits as the largest value has, no sign: the edit takes no value out of
        // range but from below.
        Edit->SetEditMask(std::string(Row.Digits(), '9') + ";0");
        Edit->SetMaxLength(Row.Digits());
        auto* Note = Place<TLabel>(this, Names.Note, 208, Top + 8);
        Note->SetCaption(std::string("(Default is ") + Row.Default + ")");
        if (&Row == &SnowCountSetting) {
            Label2 = Caption;
            snowCount = Edit;
            Label4 = Note;
        }
        Controls.Number = Edit;
        break;
    }
    case TSettingRow::skChoice: {
        TControl* Parent = this;
        TControl* Caption = nullptr;
        int32_t Left = 48, Y = Top + ChoiceCaptionHeight;
        if (Row.Grouped) {
            // A container of its own: its buttons are a group apart from the form's.
            auto* Group = Place<TGroupBox>(this, Names.Caption, 16, Top);
            Group->SetCaption(Row.Caption);
            Group->SetWidth(418);
            Group->SetHeight(GroupHeight);
            if (&Row == &SnowStyleSetting)
                groupSnowStyle = Group;
            Parent = Caption = Group;
            Left = 16;
            Y = 18;
        } else {
            Caption = Place<TLabel>(this, Names.Caption, 16, Top);
            Caption->SetCaption(Row.Caption);
        }
        const int32_t Across = Row.Grouped ? 400 / static_cast<int32_t>(Row.Choices.size()) : 0;
        for (const TSettingChoice& Choice : Row.Choices) {
            auto* Radio = Place<TRadioButton>(this, RadioName(Choice), Left, Y, Parent);
            Radio->SetCaption(Choice.Caption);
            Radio->SetWidth(Row.Grouped ? Across - 8 : 250);
            Radio->SetHeight(17);
            Radio->SetCursor(crHandPoint);
            Controls.Choices.push_back(Radio);
            if (Row.Grouped)
                Left += Across;
            else
                Y += ChoicePitch;
        }
        Controls.Choices.front()->SetChecked(true);
        if (&Row == &SceneSetting) {
            Label3 = static_cast<TLabel*>(Caption);
            radioDefault = Controls.Choices[0];
            radioCustom = Controls.Choices[1];
        } else if (&Row == &SnowStyleSetting) {
            radioClassic = Controls.Choices[0];
            radioSettling = Controls.Choices[1];
        }
        break;
    }
    case TSettingRow::skPath: {
        auto* Edit = Place<TEdit>(this, Names.Edit, 88, Top);
        Edit->SetWidth(313);
        Edit->SetHeight(21);
        Edit->OnClick = [this](TObject* Sender) { txtCustomBackImgClick(Sender); };
        auto* Browse = Place<TButton>(this, Names.Browse, 400, Top);
        Browse->SetCaption("...");
        Browse->SetWidth(25);
        Browse->SetHeight(21);
        Browse->SetHint("Browse local files");
        Browse->SetShowHint(true);
        Browse->SetCursor(crHandPoint);
        Browse->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
        if (&Row == &SceneImageSetting) {
            txtCustomBackImg = Edit;
            Button1 = Browse;
            OpenBmpDialog = MakeComponent<TOpenPictureDialog>(this, "OpenBmpDialog");
            OpenBmpDialog->SetTitle("Select Background Bitmap");
            OpenBmpDialog->SetFilter("Bitmaps (*.bmp)|*.bmp");
            OpenBmpDialog->SetDefaultExt("bmp");
        }
        Controls.Path = Edit;
        break;
    }
    }
    FSettings.push_back(std::move(Controls));
}

const TForm2::TSettingControls* TForm2::ControlsOf(const TSettingRow& Row) const {
    for (const TSettingControls& Controls : FSettings)
        if (Controls.Row == &Row)
            return &Controls;
    return nullptr;
}

void TForm2::FormShow(TObject*) {
    // A value stored as another type reads as missing, so the dialog shows and saving
    // repairs it; the first such error is told once, after the reads.
    const TSaverSettings Settings = TSaverSettings::Read();
    const TSaverConfig Config = Settings.Config();
    for (const TSettingControls& Controls : FSettings) {
        const TSettingRow& Row = *Controls.Row;
        const TStoredValue& Stored = Settings.Value(Row);
        if (Controls.Number != nullptr)
            Controls.Number->SetText(Stored.Unreadable || Stored.Missing() ? Row.Default
                                                                           : Stored.Text);
        // The stored word's button, else the default's.
        if (!Controls.Choices.empty())
            Controls.Choices[static_cast<std::size_t>(Config.*Row.Number)]->SetChecked(true);
        // Longer than "n/a", the text of a value that is not there.
        if (Controls.Path != nullptr && !Stored.Unreadable && Stored.Text.size() > 4)
            Controls.Path->SetText(Stored.Text);
    }
    if (!Settings.Error.empty())
        ShowErrorBox(Settings.Error);
}

void TForm2::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = true;
}

void TForm2::btnSaveClick(TObject*) {
    std::vector<std::pair<const TSettingRow*, std::string>> Values;
    for (const TSettingControls& Controls : FSettings) {
        const TSettingRow& Row = *Controls.Row;
        if (Controls.Number != nullptr)
            Values.emplace_back(&Row, Controls.Number->Text());
        for (std::size_t I = 0; I < Controls.Choices.size(); ++I)
            if (Controls.Choices[I]->Checked())
                Values.emplace_back(&Row, Row.Choices[I].Word);
        // A path that belongs to a choice is kept for later while another is chosen.
        if (Controls.Path != nullptr) {
            const TSettingControls* Chooser = Row.ChosenBy ? ControlsOf(*Row.ChosenBy) : nullptr;
            if (Chooser == nullptr ||
                Chooser->Choices[static_cast<std::size_t>(Row.ChosenWith)]->Checked())
                Values.emplace_back(&Row, Controls.Path->Text());
        }
    }
    TSaverSettings::Write(Values);
    Close();
}

void TForm2::btnSaveMouseEnter(TObject*) {
    btnSave->SetColor(clLime);
}

void TForm2::btnSaveMouseLeave(TObject*) {
    btnSave->SetColor(clBtnFace);
}

void TForm2::Button1Click(TObject*) {
    if (OpenBmpDialog->Execute())
        txtCustomBackImg->SetText(OpenBmpDialog->FileName());
}

void TForm2::txtCustomBackImgClick(TObject*) {
    radioCustom->SetChecked(true);
}

void TForm2::Image1Click(TObject*) {
    OpenURL(MakerWebSite);
}

void TForm2::Label6Click(TObject*) {
    OpenURL(MakerWebSite);
}

void TForm2::Image2Click(TObject*) {
    OpenURL(DonationPage);
}

} // namespace nivora
