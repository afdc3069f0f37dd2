// Must not compile: a capture wider than a callback's inline room is refused, not spilled to
// the heap (tests/CMakeLists.txt checks the compiler's message).
#include "runtime/InlineFunction.h"

int main() {
    char wide[devour::kCallbackRoom + 1] = {};
    devour::Callback callback = [wide] { (void)wide; };
    callback();
}
