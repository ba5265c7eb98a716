// The settings dialog's rows as the settings table makes them, without windows: every row
// has its controls, a choice its buttons in its words' order, and what is stored comes back.
#include "shell/RegistryReset.h"
#include "shell/SaverSettings.h"
#include "shell/SettingsDialog.h"
#include "shell/SettingsRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace nivora {
namespace {

class SettingsDialogRowsTest : public ::testing::Test {
protected:
    SettingsDialogRowsTest() { ResetRegistry(); }
    ~SettingsDialogRowsTest() override {
        Form.reset();
        ResetRegistry();
    }
    TForm2& Open() {
        Form = std::make_unique<TForm2>(nullptr);
        Form->AfterConstruction();
        Form->FormShow(Form.get());
        return *Form;
    }
    std::unique_ptr<TForm2> Form;
};

TEST_F(SettingsDialogRowsTest, EveryRowHasItsControlsAChoiceItsWords) {
    TForm2& F = Open();
    ASSERT_EQ(F.SettingControls().size(), std::size(SettingsSchema));
    for (const TForm2::TSettingControls& Controls : F.SettingControls()) {
        const TSettingRow& Row = *Controls.Row;
        SCOPED_TRACE(Row.Ident);
        EXPECT_EQ(Controls.Number != nullptr, Row.Kind == TSettingRow::skNumber);
        EXPECT_EQ(Controls.Path != nullptr, Row.Kind == TSettingRow::skPath);
        ASSERT_EQ(Controls.Choices.size(), Row.Choices.size());
        for (std::size_t I = 0; I < Row.Choices.size(); ++I) {
            EXPECT_EQ(Controls.Choices[I]->Caption(), Row.Choices[I].Caption);
            // A grouped choice's buttons are its group box's, apart from the form's.
            auto* Group = dynamic_cast<TGroupBox*>(Controls.Choices[I]->Parent());
            EXPECT_EQ(Group != nullptr, Row.Grouped);
            if (Group != nullptr) {
                EXPECT_EQ(Group->Caption(), Row.Caption);
            }
        }
    }
    // The dialog's rows lie one below the other, the save button under them all.
    EXPECT_EQ(F.snowCount->BoundsRect(), (TRect{136, 128, 185, 149}));
    EXPECT_EQ(F.radioCustom->Top(), 232);
    EXPECT_EQ(F.txtCustomBackImg->Top(), 256);
    EXPECT_EQ(F.groupSnowStyle->Top(), 312);
    EXPECT_GE(F.btnSave->Top(), F.groupSnowStyle->Top() + F.groupSnowStyle->Height());
    EXPECT_LE(F.btnSave->Top() + F.btnSave->Height(), F.Label6->Top());
}

TEST_F(SettingsDialogRowsTest, TheStoredStyleIsCheckedAndSavingStoresTheChecked) {
    struct {
        const char* Stored; // nullptr: nothing stored
        bool Settling;
    } const Cases[] = {
        {nullptr, false}, {"classic", false}, {"settling", true}, {"SETTLING", false}, {"", false}};
    for (const auto& Case : Cases) {
        ResetRegistry();
        if (Case.Stored != nullptr)
            WriteSetting(SettingsSection, SnowStyleIdent, Case.Stored);
        TForm2& F = Open();
        SCOPED_TRACE(Case.Stored ? Case.Stored : "(none)");
        EXPECT_EQ(F.radioSettling->Checked(), Case.Settling);
        EXPECT_EQ(F.radioClassic->Checked(), !Case.Settling);
        // The scene's buttons are a group of their own.
        EXPECT_TRUE(F.radioDefault->Checked());
    }
    ResetRegistry();
    TForm2& F = Open();
    F.radioSettling->Click();
    EXPECT_TRUE(F.radioDefault->Checked());
    F.btnSaveClick(&F);
    EXPECT_EQ(ReadSetting(SettingsSection, SnowStyleIdent), "settling");
    EXPECT_EQ(ReadSetting(SettingsSection, SceneIdent), "default");
    EXPECT_EQ(ReadSetting(SettingsSection, SnowCountIdent), "700");
    EXPECT_EQ(ReadSetting(SettingsSection, SceneImageIdent), "n/a");
}

} // namespace
} // namespace nivora
