#include "shell/SettingsDialog.h"

#include "platform/system/OpenURL.h"
#include "platform/system/System.h"
#include "shell/Pictures.h"
#include "shell/SaverSettings.h"
#include "shell/WebAddresses.h"

namespace nivora {

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
    SetUpComponents();
}

TForm2::~TForm2() = default;

namespace {

template <class T> T* Place(TForm2* Form, const char* Name, int32_t Left, int32_t Top) {
    auto* Control = MakeComponent<T>(Form, Name);
    Control->SetParent(Form);
    Control->SetLeft(Left);
    Control->SetTop(Top);
    return Control;
}

} // namespace

void TForm2::SetUpComponents() {
    SetName("Form2");
    SetCaption(SettingsCaption);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu);
    SetClientSize(450, 384);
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

    Label2 = Place<TLabel>(this, "Label2", 16, 136);
    Label2->SetCaption("Snow Count  (1-10000):");

    snowCount = Place<TMaskEdit>(this, "snowCount", 136, 128);
    snowCount->SetWidth(49);
    snowCount->SetHeight(21);
    // As many digits as the largest count has, no sign: the edit takes no count out of range
    // but from below.
    snowCount->SetEditMask(std::string(SnowCountSetting.Digits(), '9') + ";0");
    snowCount->SetMaxLength(SnowCountSetting.Digits());

    Label4 = Place<TLabel>(this, "Label4", 208, 136);
    Label4->SetCaption(std::string("(Default is ") + SnowCountSetting.Default + ")");

    Label3 = Place<TLabel>(this, "Label3", 16, 176);
    Label3->SetCaption("Background Image:");

    radioDefault = Place<TRadioButton>(this, "radioDefault", 48, 200);
    radioDefault->SetCaption("Default scene");
    radioDefault->SetWidth(200);
    radioDefault->SetHeight(17);
    radioDefault->SetChecked(true);
    radioDefault->SetCursor(crHandPoint);

    radioCustom = Place<TRadioButton>(this, "radioCustom", 48, 232);
    radioCustom->SetCaption("Custom Background:   (Bitmaps only)");
    radioCustom->SetWidth(250);
    radioCustom->SetHeight(17);
    radioCustom->SetCursor(crHandPoint);

    txtCustomBackImg = Place<TEdit>(this, "txtCustomBackImg", 88, 256);
    txtCustomBackImg->SetWidth(313);
    txtCustomBackImg->SetHeight(21);
    txtCustomBackImg->OnClick = [this](TObject* Sender) { txtCustomBackImgClick(Sender); };

    Button1 = Place<TButton>(this, "Button1", 400, 256);
    Button1->SetCaption("...");
    Button1->SetWidth(25);
    Button1->SetHeight(21);
    Button1->SetHint("Browse local files");
    Button1->SetShowHint(true);
    Button1->SetCursor(crHandPoint);
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };

    OpenBmpDialog = MakeComponent<TOpenPictureDialog>(this, "OpenBmpDialog");
    OpenBmpDialog->SetTitle("Select Background Bitmap");
    OpenBmpDialog->SetFilter("Bitmaps (*.bmp)|*.bmp");
    OpenBmpDialog->SetDefaultExt("bmp");

    btnSave = Place<TColorButton>(this, "btnSave", 168, 312);
    btnSave->SetCaption("&Save Settings");
    btnSave->SetWidth(113);
    btnSave->SetHeight(33);
    btnSave->SetCursor(crHandPoint);
    btnSave->OnClick = [this](TObject* Sender) { btnSaveClick(Sender); };
    btnSave->OnMouseEnter = [this](TObject* Sender) { btnSaveMouseEnter(Sender); };
    btnSave->OnMouseLeave = [this](TObject* Sender) { btnSaveMouseLeave(Sender); };

    Label6 = Place<TLabel>(this, "Label6", 0, 371);
    Label6->SetAlign(alBottom);
    Label6->SetAlignment(taCenter);
    Label6->SetCaption("Nivora Screensaver by Nivora Software - nivora.example");
    Label6->SetCursor(crHandPoint);
    Label6->OnClick = [this](TObject* Sender) { Label6Click(Sender); };

    for (int32_t I = 0; I < ComponentCount(); ++I)
        Components(I)->Loaded();
}

void TForm2::FormShow(TObject*) {
    // A value stored as another type reads as missing, so the dialog shows and saving
    // repairs it; the first such error is told once, after the reads.
    const TSaverSettings Settings = TSaverSettings::Read();
    const TStoredValue& Count = Settings.Value(SnowCountSetting);
    snowCount->SetText(Count.Unreadable || Count.Missing() ? SnowCountSetting.Default : Count.Text);
    radioDefault->SetChecked(true);
    if (Settings.Config().CustomScene)
        radioCustom->SetChecked(true);
    // Longer than "n/a", the text of a value that is not there.
    const TStoredValue& Path = Settings.Value(SceneImageSetting);
    if (!Path.Unreadable && Path.Text.size() > 4)
        txtCustomBackImg->SetText(Path.Text);
    if (!Settings.Error.empty())
        ShowErrorBox(Settings.Error);
}

void TForm2::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = true;
}

void TForm2::btnSaveClick(TObject*) {
    const bool Custom = !radioDefault->Checked();
    std::vector<std::pair<const TSettingRow*, std::string>> Values{
        {&SnowCountSetting, snowCount->Text()},
        {&SceneSetting, Custom ? SceneCustom : SceneDefault}};
    // Choosing the built-in scene keeps the path for later.
    if (Custom)
        Values.emplace_back(&SceneImageSetting, txtCustomBackImg->Text());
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
