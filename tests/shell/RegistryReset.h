#pragma once

#include "platform/system/Registry.h"
#include "shell/SettingsRegistry.h"
#ifndef _WIN32
#include "platform/headless/system/MemoryRegistry.h"
#endif

namespace nivora {

// No settings stored, as on a fresh account.
inline void ResetRegistry() {
#ifdef _WIN32
    TRegistry Registry;
    Registry.DeleteKey(std::string("\\") + SettingsKey);
#else
    ResetMemoryRegistry();
#endif
}

} // namespace nivora
