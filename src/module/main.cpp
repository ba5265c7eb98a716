// The native saver's entry: an xscreensaver module, a window of its own, or a rendered frame.
#include "module/ModuleMain.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> Arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string Program = argc > 0 ? argv[0] : "snowsaver";
    return nivora::RunModule(Program, Arguments, std::cout, std::cerr);
}
