#pragma once

#include "scene/SaverConstants.h"
#include "shell/SettingsRegistry.h"

#include <cstdint>
#include <string>

namespace nivora {

// The stored words for the scene's choice.
inline constexpr char SceneDefault[] = "default";
inline constexpr char SceneCustom[] = "custom";

// One stored value as the settings store reads it.
struct TStoredValue {
    std::string Text = SettingMissing; // "n/a" when missing
    bool Unreadable = false;           // stored as another type: nothing to read
    bool Missing() const { return !Unreadable && Text == SettingMissing; }
};

// The saver's settings, read and written in one place. What is stored stays the strings it
// always was.
struct TSaverSettings {
    TStoredValue SnowCount;
    TStoredValue Scene;
    TStoredValue SceneImage;
    // The store's error for the first unreadable value; empty when every value read.
    std::string Error;

    // Only the exact stored word chooses the user's picture.
    bool CustomScene() const { return !Scene.Unreadable && Scene.Text == SceneCustom; }

    static TSaverSettings Read();
    // The count as typed and the scene's choice; the picture's path only with a custom scene,
    // so that choosing the built-in one keeps the path for later.
    static void Write(const std::string& SnowCount, bool CustomScene,
                      const std::string& SceneImage);
};

} // namespace nivora
