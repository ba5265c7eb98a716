#include "platform/system/SystemHalf.h"

#include <windows.h>

namespace nivora {

TSystemLibrary::TSystemLibrary(const std::string& Path) {
    // No error box of the system's own for a missing or broken file: a missing library is
    // an answer here, not an error.
    const UINT OldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    FHandle = LoadLibraryA(Path.c_str());
    SetErrorMode(OldMode);
}

TSystemLibrary::~TSystemLibrary() {
    if (FHandle != nullptr)
        FreeLibrary(static_cast<HMODULE>(FHandle));
}

void* TSystemLibrary::Proc(const std::string& Name) const {
    if (FHandle == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(FHandle), Name.c_str()));
}

bool CallVerifyScreenSavePwd(void* Proc, void* Window) {
    using TVerify = BOOL(WINAPI*)(HWND);
    return reinterpret_cast<TVerify>(Proc)(static_cast<HWND>(Window)) != FALSE;
}

void CallPwdChangePassword(void* Proc, const std::string& Provider, void* Parent) {
    using TChange = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
    reinterpret_cast<TChange>(Proc)(Provider.c_str(), static_cast<HWND>(Parent), 0, nullptr);
}

} // namespace nivora
