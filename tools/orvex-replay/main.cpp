// orvex-replay [--size WIDTHxHEIGHT] SCRIPT: runs the shell on the headless platform from an
// event script and writes what the user would have seen or heard to standard output.

#include <iostream>
#include <string_view>
#include <vector>

#include "tools/orvex-replay/replay.h"

int main(int argc, char **argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = orvex::replay::ReplayMain(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
