#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nivora {

enum TRunModeChoice : uint8_t { rmSettings, rmPreview, rmFullScreen, rmPasswordChange };

// The mode the first argument asks for: the whole argument, upper-cased, must be one of
// the switch's three spellings; anything else opens the settings.
TRunModeChoice ChooseRunMode(const std::string& FirstArgument);

void EnterConfigurationMode();
void EnterFullScreenMode();

// The whole program: Arguments without the program's own name. Returns the exit code.
int32_t RunScreensaver(const std::vector<std::string>& Arguments);

} // namespace nivora
