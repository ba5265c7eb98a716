#include "platform/controls/OpenPictureDialog.h"

#include "platform/controls/ControlsHalf.h"
#include "platform/core/Replaceable.h"

#include <utility>
#include <vector>

namespace nivora {

namespace {
TReplaceable<bool(TOpenPictureDialog&)>& OpenDialog() {
    static TReplaceable<bool(TOpenPictureDialog&)> Call(ExecuteSystemOpenDialog);
    return Call;
}
} // namespace

TOpenDialogHook SetOpenDialogHook(TOpenDialogHook Hook) {
    return OpenDialog().Replace(std::move(Hook));
}

bool TOpenPictureDialog::Execute() {
    return OpenDialog()(*this);
}

std::string SystemFilter(const std::string& Filter) {
    std::vector<std::string> Parts;
    std::size_t Start = 0;
    while (Start < Filter.size()) {
        const std::size_t Bar = Filter.find('|', Start);
        const std::size_t End = Bar == std::string::npos ? Filter.size() : Bar;
        Parts.push_back(Filter.substr(Start, End - Start));
        Start = End + 1;
    }
    if (Parts.size() % 2 != 0)
        Parts.pop_back();
    if (Parts.empty())
        return {};
    std::string Result;
    for (const std::string& Part : Parts) {
        Result += Part;
        Result += '\0';
    }
    Result += '\0';
    return Result;
}

} // namespace nivora
