#pragma once

#include <cstdint>
#include <string>

namespace nivora {

struct TSettingRow;

// How the snow behaves: the storm of old, or flakes with weight that land, pile up and drift.
enum TSnowStyle : int32_t { styleClassic, styleSettling };

// The settings as the saver uses them, whoever read them: the store or a command line. Each
// row of the settings table says which of these fields its value and its bad flag go to.
struct TSaverConfig {
    // Every value at its row's default.
    TSaverConfig();

    // For the primary monitor's area; more monitors get more. Always one the saver can use.
    int32_t SnowCount = 0;
    // A count was given but is none the saver can use: SnowCount is the default, and the
    // credit line says so.
    bool SnowCountBad = false;
    // The scene's choice: 0 the built-in scene, 1 the user's picture.
    int32_t Scene = 0;
    std::string SceneImage;
    bool SceneChoiceUnreadable = false;
    bool SceneImageUnreadable = false;
    // A TSnowStyle; a stored word the saver does not know is the classic style, said so.
    int32_t Style = styleClassic;
    bool StyleBad = false;

    bool CustomScene() const { return Scene == 1; }
    TSnowStyle SnowStyle() const { return static_cast<TSnowStyle>(Style); }
    // The scene's choice, or the chosen path, could not be read at all.
    bool SceneBad() const {
        return SceneChoiceUnreadable || (CustomScene() && SceneImageUnreadable);
    }

    // Row's value as Text: as stored, or typed on a command line. False, and the value
    // marked bad where the saver says so, when it is none the saver can use.
    bool Take(const TSettingRow& Row, const std::string& Text, bool Typed);
    // Row's value is stored as something that cannot be read as text.
    void TakeUnreadable(const TSettingRow& Row);
};

} // namespace nivora
