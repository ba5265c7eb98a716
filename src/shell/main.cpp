// The screensaver's entry: the desktop starts it with a switch that chooses the mode.
#include "shell/Entry.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> Arguments;
    for (int I = 1; I < argc; ++I)
        Arguments.emplace_back(argv[I]);
    return nivora::RunScreensaver(Arguments);
}
