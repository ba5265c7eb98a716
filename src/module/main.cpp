// The native saver's entry, for every display part: the part linked in decides where the
// snow goes (an xscreensaver module's window, Wayland's outputs), or a rendered frame.
#include "module/ModuleDisplay.h"
#include "module/ModuleMain.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> Arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string Program = argc > 0 ? argv[0] : nivora::DisplayProgramName();
    return nivora::RunModule(Program, Arguments, std::cout, std::cerr);
}
