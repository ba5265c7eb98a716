#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/ColorButton.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/OpenPictureDialog.h"
#include "platform/controls/RadioButton.h"
#include "scene/SettingsSchema.h"
#include "text/SmoothLabel.h"

#include <vector>

namespace nivora {

inline constexpr char SettingsCaption[] = "Nivora Screensaver Settings";

// The settings dialog: a row of controls for each row of the settings table (the number of
// flakes, the built-in scene or the user's bitmap, that bitmap's path, the snow's style),
// laid out top to bottom and saved to the settings store by the save button.
class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* AOwner);
    ~TForm2() override;

    TImage* Image1 = nullptr;
    TSmoothLabel* title1 = nullptr;
    TImage* Image2 = nullptr;
    TLabel* Label2 = nullptr;
    TMaskEdit* snowCount = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label3 = nullptr;
    TRadioButton* radioDefault = nullptr;
    TRadioButton* radioCustom = nullptr;
    TEdit* txtCustomBackImg = nullptr;
    TButton* Button1 = nullptr;
    TOpenPictureDialog* OpenBmpDialog = nullptr;
    TGroupBox* groupSnowStyle = nullptr;
    TRadioButton* radioClassic = nullptr;
    TRadioButton* radioSettling = nullptr;
    TColorButton* btnSave = nullptr;
    TLabel* Label6 = nullptr;

    // The controls of one setting: a number's edit, a choice's buttons in the order of its
    // words, a path's edit.
    struct TSettingControls {
        const TSettingRow* Row;
        TMaskEdit* Number = nullptr;
        std::vector<TRadioButton*> Choices;
        TEdit* Path = nullptr;
    };
    const std::vector<TSettingControls>& SettingControls() const { return FSettings; }

    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void btnSaveClick(TObject* Sender);
    void btnSaveMouseEnter(TObject* Sender);
    void btnSaveMouseLeave(TObject* Sender);
    void Button1Click(TObject* Sender);
    void txtCustomBackImgClick(TObject* Sender);
    void Image1Click(TObject* Sender);
    void Label6Click(TObject* Sender);
    void Image2Click(TObject* Sender);

private:
    // The window's stored description: components in order, their values, then Loaded.
    void SetUpComponents();
    // One setting's controls in its row at Top.
    void PlaceSetting(const TSettingRow& Row, int32_t Top);
    const TSettingControls* ControlsOf(const TSettingRow& Row) const;

    std::vector<TSettingControls> FSettings;
};

} // namespace nivora
