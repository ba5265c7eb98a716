#pragma once

#include <cstddef>
#include <string>

namespace nivora {

// The portable layers keep text as UTF-8; the system's wide calls take UTF-16. Text that is
// not UTF-8 is taken as the system code page's, as the narrow calls read it.
std::wstring Widen(const std::string& Text);
std::string Narrow(const wchar_t* Text, std::size_t Length);
std::string Narrow(const std::wstring& Text);
// Up to the first NUL, or the whole buffer.
std::string NarrowUntilNul(const wchar_t* Text, std::size_t Capacity);

} // namespace nivora
