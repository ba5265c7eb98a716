#pragma once

#include <utility>

namespace nivora {

// Runs its function when it goes out of scope, on the normal path and when an exception
// passes: cleanup written once, beside what it undoes.
template <class TFunction> class TScopeExit {
public:
    explicit TScopeExit(TFunction Function) : FFunction(std::move(Function)) {}
    ~TScopeExit() {
        if (FArmed)
            FFunction();
    }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

    // Keeps it from running: the work it would undo is to stay.
    void Dismiss() { FArmed = false; }

private:
    TFunction FFunction;
    bool FArmed = true;
};

} // namespace nivora
