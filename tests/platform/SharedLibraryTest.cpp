// Optional libraries opened at run time: the first name that opens, functions by name, and a
// reason when either is missing.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/SharedLibrary.h"

using namespace devour;

// The pointer type comes from the SDL header through decltype, so Load fills a pointer whose
// signature matches the real function.
TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndFindsItsFunctions) {
    SharedLibrary sdl({"libdevour-no-such-library.so", "libSDL2-2.0.so.0"});
    decltype(&SDL_GetVersion) getVersion = nullptr;
    sdl.Load(getVersion, "SDL_GetVersion");
    // The first name cannot open, so ok() being true here shows that a failed candidate leaves no
    // error once a later one loads.
    ASSERT_TRUE(sdl.ok()) << sdl.error();
    ASSERT_NE(getVersion, nullptr);
    SDL_version v{};
    getVersion(&v);
    EXPECT_EQ(v.major, 2);

    decltype(&SDL_GetVersion) missing = nullptr;
    sdl.Load(missing, "SDL_NoSuchFunction");
    EXPECT_EQ(missing, nullptr);
    // One missing function turns ok() false although the library itself opened, so the success
    // check above has to come before this Load.
    EXPECT_FALSE(sdl.ok());
    EXPECT_NE(sdl.error().find("SDL_NoSuchFunction"), std::string::npos) << sdl.error();
}

TEST(SharedLibrary, AMissingLibraryIsNamedInTheReasonAndGivesNoFunctions) {
    SharedLibrary none({"libdevour-no-such-library.so"});
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.error().find("libdevour-no-such-library.so is not installed"), std::string::npos)
        << none.error();
    decltype(&SDL_GetVersion) fn = nullptr;
    none.Load(fn, "SDL_GetVersion");
    EXPECT_EQ(fn, nullptr);
}
