#include "shell/SaverSettings.h"

#include "platform/core/Exceptions.h"

namespace nivora {

namespace {

TStoredValue ReadValue(const char* Ident, std::string& Error) {
    TStoredValue Value;
    try {
        Value.Text = ReadSetting(SettingsSection, Ident);
    } catch (const ERegistryException& E) {
        Value.Unreadable = true;
        if (Error.empty())
            Error = E.what();
    }
    return Value;
}

} // namespace

TSaverSettings TSaverSettings::Read() {
    TSaverSettings Settings;
    Settings.SnowCount = ReadValue(SnowCountIdent, Settings.Error);
    Settings.Scene = ReadValue(SceneIdent, Settings.Error);
    Settings.SceneImage = ReadValue(SceneImageIdent, Settings.Error);
    return Settings;
}

void TSaverSettings::Write(const std::string& SnowCount, bool CustomScene,
                           const std::string& SceneImage) {
    WriteSetting(SettingsSection, SnowCountIdent, SnowCount);
    WriteSetting(SettingsSection, SceneIdent, CustomScene ? SceneCustom : SceneDefault);
    if (CustomScene)
        WriteSetting(SettingsSection, SceneImageIdent, SceneImage);
}

} // namespace nivora
