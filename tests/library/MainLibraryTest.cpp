// The app built as the shared library an SDL activity loads: it opens, exports SDL_main with C
// linkage, and a headless match run through that entry point ends cleanly.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MainLibraryTest, SdlMainRunsAHeadlessMatch) {
    void* library = dlopen(DEVOUR_MAIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(dlsym(library, "SDL_main"));
    ASSERT_NE(entry, nullptr) << "SDL_main is not exported";
    std::vector<std::string> args = {"devour",     "--headless",   "--seconds", "30",
                                     "--scene",    "arena",        "--assets",  DEVOUR_ASSETS,
                                     "--data-dir", DEVOUR_DATA_DIR};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(entry(static_cast<int>(args.size()), argv.data()), 0);
    std::vector<std::string> bad = {"devour", "--scene", "nowhere"};
    std::vector<char*> badArgv;
    for (std::string& a : bad) badArgv.push_back(a.data());
    badArgv.push_back(nullptr);
    EXPECT_NE(entry(static_cast<int>(bad.size()), badArgv.data()), 0) << "a bad option fails";
    dlclose(library);
}

}  // namespace
