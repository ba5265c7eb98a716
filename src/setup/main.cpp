// The installer's step around the desktop's choice of saver; the installer runs it, with no
// window and no console, and reads only its exit code.
#include "setup/SaverSelection.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string Error;
    const int Code = nivora::RunSelectionStep(argc, argv, Error);
    if (Code != 0)
        std::fprintf(stderr, "snowsaver-select: %s\n", Error.c_str());
    return Code;
}
