#include "shell/SaverSettings.h"

#include "platform/core/Exceptions.h"

#include <iterator>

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

const TStoredValue& TSaverSettings::Value(const TSettingRow& Row) const {
    static const TStoredValue Missing;
    for (std::size_t I = 0; I < Values.size() && I < std::size(SettingsSchema); ++I)
        if (SettingsSchema[I] == &Row)
            return Values[I];
    return Missing;
}

TSaverConfig TSaverSettings::Config() const {
    TSaverConfig Config;
    for (const TSettingRow* Row : SettingsSchema) {
        const TStoredValue& Stored = Value(*Row);
        if (Stored.Unreadable)
            Config.TakeUnreadable(*Row);
        else if (!Stored.Missing())
            Config.Take(*Row, Stored.Text, false);
    }
    return Config;
}

TSaverSettings TSaverSettings::Read() {
    TSaverSettings Settings;
    for (const TSettingRow* Row : SettingsSchema)
        Settings.Values.push_back(ReadValue(Row->Ident, Settings.Error));
    return Settings;
}

void TSaverSettings::Write(const std::vector<std::pair<const TSettingRow*, std::string>>& Values) {
    for (const auto& [Row, Text] : Values)
        WriteSetting(SettingsSection, Row->Ident, Text);
}

} // namespace nivora
