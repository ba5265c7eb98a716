#pragma once

#include <functional>
#include <utility>

namespace nivora {

template <typename Signature> class TReplaceable;

// A call into the system that tests replace with their own, to see what would have been
// asked and to answer for the system or the user. Replace returns the replacement it takes
// the place of, so that a test can put it back; an empty one brings the system's call back.
template <typename Result, typename... Args> class TReplaceable<Result(Args...)> {
public:
    using TReplacement = std::function<Result(Args...)>;

    explicit TReplaceable(Result (*System)(Args...)) : FSystem(System) {}

    TReplacement Replace(TReplacement Replacement) {
        return std::exchange(FReplacement, std::move(Replacement));
    }

    Result operator()(Args... Arguments) const {
        if (FReplacement)
            return FReplacement(std::forward<Args>(Arguments)...);
        return FSystem(std::forward<Args>(Arguments)...);
    }

private:
    Result (*FSystem)(Args...);
    TReplacement FReplacement;
};

} // namespace nivora
