#include "shell/SettingsRegistry.h"

#include "platform/system/Registry.h"

namespace nivora {

std::string SettingValue;

namespace {

std::string FirstCharacters(const std::string& Text, std::size_t Count) {
    std::size_t Seen = 0;
    for (std::size_t I = 0; I < Text.size(); ++I)
        // Each byte but a continuation byte starts a character.
        if ((static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80 && Seen++ == Count)
            return Text.substr(0, I);
    return Text;
}

} // namespace

std::string ReadSetting(const std::string& Section, const std::string& Ident) {
    std::string Result = SettingMissing;
    TRegistry Registry;
    // A settings key that will not open is read as empty: the section is then missing too,
    // and nothing is read from anywhere else.
    if (Registry.OpenKey(SettingsKey, true) && Registry.OpenKey(Section, false) &&
        Registry.ValueExists(Ident))
        Result = Registry.ReadString(Ident);
    Result = FirstCharacters(Result, MaxSettingLength);
    SettingValue = Result;
    return Result;
}

void WriteSetting(const std::string& Section, const std::string& Ident, const std::string& Value) {
    TRegistry Registry;
    if (!Registry.OpenKey(SettingsKey, true))
        throw ERegistryException::CreateKeyFailed(SettingsKey);
    // Only into the section itself: a failed open would leave the parent key open.
    if (!Registry.OpenKey(Section, true))
        throw ERegistryException::CreateKeyFailed(Section);
    Registry.WriteString(Ident, Value);
}

} // namespace nivora
