#pragma once

#include <type_traits>

namespace nivora {

// Work(std::integral_constant<int, Size>{}) for a pixel Size of 1 to 4 bytes (anything else
// as 4), so that loops over pixels copy a size known when compiled.
template <class F> void WithPixelSize(int Size, F&& Work) {
    switch (Size) {
    case 1:
        Work(std::integral_constant<int, 1>{});
        break;
    case 2:
        Work(std::integral_constant<int, 2>{});
        break;
    case 3:
        Work(std::integral_constant<int, 3>{});
        break;
    default:
        Work(std::integral_constant<int, 4>{});
        break;
    }
}

} // namespace nivora
