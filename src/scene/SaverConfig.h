#pragma once

#include "scene/SettingsSchema.h"

#include <cstdint>
#include <string>

namespace nivora {

// The settings as the saver uses them, whoever read them: the store or a command line.
struct TSaverConfig {
    // For the primary monitor's area; more monitors get more. Always one the saver can use.
    int32_t SnowCount = SnowCountSetting.DefaultNumber();
    // A count was given but is none the saver can use: SnowCount is the default, and the
    // credit line says so.
    bool SnowCountBad = false;
    // The user's picture instead of the built-in scene.
    bool CustomScene = false;
    std::string SceneImage;
    bool SceneChoiceUnreadable = false;
    bool SceneImageUnreadable = false;

    // The scene's choice, or the chosen path, could not be read at all.
    bool SceneBad() const { return SceneChoiceUnreadable || (CustomScene && SceneImageUnreadable); }

    // Row's value as Text: as stored, or typed on a command line. False, and the value
    // marked bad where the saver says so, when it is none the saver can use.
    bool Take(const TSettingRow& Row, const std::string& Text, bool Typed);
    // Row's value is stored as something that cannot be read as text.
    void TakeUnreadable(const TSettingRow& Row);
};

} // namespace nivora
