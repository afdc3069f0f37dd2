#include "app/StoreCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace devour;
namespace fs = std::filesystem;

// --check-store reads with the game's loader and changes nothing: a damaged file stays where
// it is for the next check (the kill test checks after every kill).
TEST(StoreCheck, ReportsWholeDamagedOrAbsentWithoutTouchingTheFile) {
    const fs::path dir =
        fs::temp_directory_path() / ("devour-store-check-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const struct {
        const char* text;  // null: no file
        bool whole;
        const char* report;
    } cases[] = {
        {nullptr, true, "absent"},
        {R"({"version":1,"keys":{"HighestScore":{"int":900},"CurrentEnergy":{"int":7}}})", true,
         "highest_score=900"},
        {R"({"version":1,"keys":{"HighestScore":{"int":900}})", false, "damaged"},
        {"", false, "damaged (0 bytes)"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / "prefs.json";
        fs::remove(file);
        if (c.text) std::ofstream(file, std::ios::binary) << c.text;
        const StoreCheckResult r = CheckStore(dir.string());
        EXPECT_EQ(r.whole, c.whole) << r.report;
        EXPECT_NE(r.report.find(c.report), std::string::npos) << r.report;
        EXPECT_EQ(fs::exists(file), c.text != nullptr) << "left where it was";
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}),
                  c.text ? 1 : 0);
    }
    fs::remove_all(dir);
}
