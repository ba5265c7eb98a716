#pragma once

#include <string>

namespace nivora {

// A library of the system loaded for one call and released when this goes. Natively nothing
// loads.
class TSystemLibrary {
public:
    explicit TSystemLibrary(const std::string& Path);
    ~TSystemLibrary();
    TSystemLibrary(const TSystemLibrary&) = delete;
    TSystemLibrary& operator=(const TSystemLibrary&) = delete;

    bool Loaded() const { return FHandle != nullptr; }
    // The entry point, or nullptr.
    void* Proc(const std::string& Name) const;

private:
    void* FHandle = nullptr;
};

// The screensaver password services' entry points, called with their own convention.
// VerifyScreenSavePwd(window): true when the password was verified.
bool CallVerifyScreenSavePwd(void* Proc, void* Window);
// PwdChangePasswordA(provider, parent, 0, 0); the result means nothing to us.
void CallPwdChangePassword(void* Proc, const std::string& Provider, void* Parent);

} // namespace nivora
