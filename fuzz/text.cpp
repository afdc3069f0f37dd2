// The text formatter with any format and one argument of each kind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "runtime/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace devour;
    double number = 0;
    if (size >= sizeof number) std::memcpy(&number, data, sizeof number);
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    std::string out;
    FormatTo(out, format, number, static_cast<float>(number), int64_t{-7},
             std::numeric_limits<uint64_t>::max(), true, "text", FixedDecimals{number, 3});
    // Every placeholder writes a bounded amount: the largest double in full and 15 decimals.
    if (out.size() > 400 * (size + 1)) __builtin_trap();
    return 0;
}
