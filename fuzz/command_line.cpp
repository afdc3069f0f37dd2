// The app's command line: the input is split at NUL bytes into arguments.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace devour;
    std::vector<std::string> args{"devour"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // Text after the last NUL is an argument too, so empty input gives one empty argument after
    // the name.
    args.push_back(current);
    std::vector<const char*> argv;
    // Taken only when args is complete: growth could move the strings and leave dangling pointers.
    for (const std::string& a : args) argv.push_back(a.c_str());
    const ParseResult r = ParseAppOptions(static_cast<int>(argv.size()), argv.data());
    // Written as a negated range so that NaN traps too.
    if (r.exitCode < 0 && r.options.seconds &&
        !(*r.options.seconds >= 0 && *r.options.seconds <= kMaxSeconds))
        __builtin_trap();
    return 0;
}
