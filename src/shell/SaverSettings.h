#pragma once

#include "scene/SettingsSchema.h"
#include "shell/SettingsRegistry.h"

#include <string>
#include <utility>
#include <vector>

namespace nivora {

// One stored value as the settings store reads it.
struct TStoredValue {
    std::string Text = SettingMissing; // "n/a" when missing
    bool Unreadable = false;           // stored as another type: nothing to read
    bool Missing() const { return !Unreadable && Text == SettingMissing; }
};

// The saver's settings, read and written in one place: every row of the settings schema.
// What is stored stays the strings it always was.
struct TSaverSettings {
    // One for each row of the schema, in its order.
    std::vector<TStoredValue> Values;
    // The store's error for the first unreadable value; empty when every value read.
    std::string Error;

    const TStoredValue& Value(const TSettingRow& Row) const;
    // The settings as the saver uses them: a value that is missing keeps its default; one
    // stored as another type, or that the saver cannot use, is bad.
    TSaverConfig Config() const;

    static TSaverSettings Read();
    // Each row's value as typed; rows not given are left as stored.
    static void Write(const std::vector<std::pair<const TSettingRow*, std::string>>& Values);
};

} // namespace nivora
