#include "platform/controls/EditMask.h"

namespace nivora {

namespace {

bool IsDigit(char Ch) {
    return Ch >= '0' && Ch <= '9';
}

bool IsControl(char Ch) {
    const auto Code = static_cast<unsigned char>(Ch);
    return Code < 32 || Code == 127;
}

} // namespace

TEditMask::TEditMask(const std::string& Mask) {
    // The fields after the first ';' say how the text is stored and shown; literals are
    // never stored here and blanks never shown, so they change nothing.
    const std::string Places = Mask.substr(0, Mask.find(';'));
    FMasked = !Places.empty();
    for (std::size_t I = 0; I < Places.size(); ++I) {
        if (Places[I] == '\\')
            ++I;
        else if (Places[I] == '0' || Places[I] == '9')
            ++FPlaces;
    }
}

bool TEditMask::AcceptsKey(char Ch) const {
    return !FMasked || IsControl(Ch) || IsDigit(Ch);
}

bool TEditMask::Fits(const std::string& Text) const {
    if (!FMasked)
        return true;
    if (Text.size() > static_cast<std::size_t>(FPlaces))
        return false;
    for (const char Ch : Text)
        if (!IsDigit(Ch))
            return false;
    return true;
}

std::string TEditMask::Apply(const std::string& Text) const {
    if (!FMasked)
        return Text;
    std::string Result;
    for (const char Ch : Text)
        if (IsDigit(Ch) && Result.size() < static_cast<std::size_t>(FPlaces))
            Result += Ch;
    return Result;
}

} // namespace nivora
