#include "platform/win32/core/WideText.h"

#include <windows.h>

#include <climits>

namespace nivora {

namespace {

std::wstring Convert(UINT CodePage, DWORD Flags, const std::string& Text) {
    if (Text.empty() || Text.size() > INT_MAX)
        return {};
    const int Size = static_cast<int>(Text.size());
    const int Length = MultiByteToWideChar(CodePage, Flags, Text.data(), Size, nullptr, 0);
    if (Length <= 0)
        return {};
    std::wstring Wide(static_cast<std::size_t>(Length), L'\0');
    MultiByteToWideChar(CodePage, Flags, Text.data(), Size, Wide.data(), Length);
    return Wide;
}

} // namespace

std::wstring Widen(const std::string& Text) {
    std::wstring Wide = Convert(CP_UTF8, MB_ERR_INVALID_CHARS, Text);
    if (Wide.empty() && !Text.empty())
        Wide = Convert(CP_ACP, 0, Text);
    return Wide;
}

std::string Narrow(const wchar_t* Text, std::size_t Length) {
    if (Length == 0 || Length > INT_MAX)
        return {};
    const int Size = static_cast<int>(Length);
    const int Bytes = WideCharToMultiByte(CP_UTF8, 0, Text, Size, nullptr, 0, nullptr, nullptr);
    if (Bytes <= 0)
        return {};
    std::string Narrowed(static_cast<std::size_t>(Bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text, Size, Narrowed.data(), Bytes, nullptr, nullptr);
    return Narrowed;
}

std::string Narrow(const std::wstring& Text) {
    return Narrow(Text.data(), Text.size());
}

std::string NarrowUntilNul(const wchar_t* Text, std::size_t Capacity) {
    std::size_t Length = 0;
    while (Length < Capacity && Text[Length] != L'\0')
        ++Length;
    return Narrow(Text, Length);
}

} // namespace nivora
