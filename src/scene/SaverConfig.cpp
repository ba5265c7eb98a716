#include "scene/SaverConfig.h"

namespace nivora {

bool TSaverConfig::Take(const TSettingRow& Row, const std::string& Text, bool Typed) {
    if (&Row == &SnowCountSetting) {
        const auto Count = Typed ? Row.ParseTyped(Text) : Row.ParseNumber(Text);
        SnowCountBad = !Count;
        SnowCount = Count.value_or(Row.DefaultNumber());
        return Count.has_value();
    }
    if (&Row == &SceneSetting) {
        // Only the exact stored word chooses the user's picture.
        CustomScene = Text == SceneCustom;
        return true;
    }
    if (&Row == &SceneImageSetting) {
        SceneImage = Text;
        // A command line's path is the choice itself.
        if (Typed)
            CustomScene = true;
        return !Text.empty() || !Typed;
    }
    return false;
}

void TSaverConfig::TakeUnreadable(const TSettingRow& Row) {
    if (&Row == &SnowCountSetting) {
        SnowCountBad = true;
        SnowCount = Row.DefaultNumber();
    } else if (&Row == &SceneSetting) {
        SceneChoiceUnreadable = true;
    } else if (&Row == &SceneImageSetting) {
        SceneImageUnreadable = true;
    }
}

} // namespace nivora
