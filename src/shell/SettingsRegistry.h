#pragma once

#include "scene/SettingsSchema.h"

#include <cstddef>
#include <string>

namespace nivora {

// Where the saver keeps its settings, below HKEY_CURRENT_USER: one key used like an INI file,
// a section being a subkey and an entry a string value.
inline constexpr char SettingsKey[] = "Software\\Nivora";
inline constexpr char SettingsSection[] = "Settings";
inline constexpr const char* SnowCountIdent = SnowCountSetting.Ident;
inline constexpr const char* SceneIdent = SceneSetting.Ident;
inline constexpr const char* SceneImageIdent = SceneImageSetting.Ident;
inline constexpr const char* SnowStyleIdent = SnowStyleSetting.Ident;
// What a read gives for a section or an entry that is not there.
inline constexpr char SettingMissing[] = "n/a";
// Characters, not bytes: the text is UTF-8, and no character is cut in two.
inline constexpr std::size_t MaxSettingLength = 255;

// The desktop's own setting, read when the saver is asked to close.
inline constexpr char DesktopKey[] = "Control Panel\\desktop";
inline constexpr char ScreenSaveUsePasswordIdent[] = "ScreenSaveUsePassword";

// The last read's result.
extern std::string SettingValue;

// The string entry Ident of Section, or "n/a" when either is missing, cut to its first 255
// characters and also left in SettingValue. The first read on a fresh account leaves an
// empty settings key behind. An entry of another type raises ERegistryException.
std::string ReadSetting(const std::string& Section, const std::string& Ident);
// Stores Value as the string entry Ident of Section, making the section when needed. Raises
// ERegistryException when the key or the section cannot be made or the value not written.
void WriteSetting(const std::string& Section, const std::string& Ident, const std::string& Value);

} // namespace nivora
