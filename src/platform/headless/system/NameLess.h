#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace nivora {

// Names compared as the system compares registry keys, values and clipboard formats:
// without regard to case.
struct TNameLess {
    bool operator()(const std::string& A, const std::string& B) const {
        return std::lexicographical_compare(
            A.begin(), A.end(), B.begin(), B.end(),
            [](unsigned char X, unsigned char Y) { return std::tolower(X) < std::tolower(Y); });
    }
};

} // namespace nivora
