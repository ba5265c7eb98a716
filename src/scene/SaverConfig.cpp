/*
 * Fills the settings through the member pointers each row of the settings table carries, so one
 * switch on the row's kind serves them all. Construction sets the defaults, then a reader hands
 * over its rows one at a time, with their text or as unreadable.
 */
#include "scene/SaverConfig.h"

#include "scene/SettingsSchema.h"

namespace nivora {

TSaverConfig::TSaverConfig() {
    // A path row has no Number, so its text simply starts empty.
    for (const TSettingRow* Row : SettingsSchema)
        if (Row->Number != nullptr)
            this->*Row->Number = Row->DefaultNumber();
}

bool TSaverConfig::Take(const TSettingRow& Row, const std::string& Text, bool Typed) {
    switch (Row.Kind) {
    case TSettingRow::skNumber: {
        const auto Value = Typed ? Row.ParseTyped(Text) : Row.ParseNumber(Text);
        // A failed value still leaves a usable number: 100000 for the snow count stores 700, marks
        // it bad and returns false.
        this->*Row.Number = Value.value_or(Row.DefaultNumber());
        if (Row.Bad != nullptr)
            this->*Row.Bad = !Value;
        return Value.has_value();
    }
    case TSettingRow::skChoice: {
        // Only the exact stored word chooses; any other is the default.
        const auto Value = Row.ParseChoice(Text);
        this->*Row.Number = Value.value_or(Row.DefaultNumber());
        // An unknown word gives the scene index 0 and true, but the snow style index 0 and false.
        const bool Taken = Value.has_value() || !Row.UnknownIsBad;
        if (Row.Bad != nullptr)
            this->*Row.Bad = !Taken;
        return Taken;
    }
    case TSettingRow::skPath:
        this->*Row.Text = Text;
        // A command line's path is the choice itself.
        if (Typed && Row.ChosenBy != nullptr)
            this->*Row.ChosenBy->Number = Row.ChosenWith;
        return !Text.empty() || !Typed;
    }
    return false;
}

void TSaverConfig::TakeUnreadable(const TSettingRow& Row) {
    if (Row.Number != nullptr)
        this->*Row.Number = Row.DefaultNumber();
    if (Row.Bad != nullptr)
        this->*Row.Bad = true;
    if (Row.Unreadable != nullptr)
        this->*Row.Unreadable = true;
}

} // namespace nivora
