#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace nivora {

// The native saver's program: Arguments without the program's name. Returns the exit code;
// messages go to Out and Err.
int RunModule(const std::string& Program, const std::vector<std::string>& Arguments,
              std::ostream& Out, std::ostream& Err);

} // namespace nivora
