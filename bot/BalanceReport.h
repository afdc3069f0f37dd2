#pragma once
// The designer's report of many simulated matches: an HTML page of SVG plots (time to reach
// each level, level at death, what killed the player, scores, combos, the troublemaker's
// demands by level, surges that ended a run, wins per revive count, the wheel's segment against
// the outcome) and a CSV of every match. A second configuration is drawn beside the first.
//
//   BalanceReport report;
//   report.AddConfiguration("default", records);
//   report.Write("out", &error);   // out/report.html, out/matches-default.csv
#include <string>
#include <vector>

#include "bot/MatchRecord.h"

namespace devour {

class BalanceReport {
  public:
    void AddConfiguration(std::string name, std::vector<MatchRecord> records);
    // How the matches were played (seeds, the bot's skill, what each configuration is), said
    // under the page's title.
    void Describe(std::string text) { description_ = std::move(text); }
    // The page as text (what Write puts in report.html).
    std::string Html() const;
    // Creates `folder` when needed; false with a reason on failure.
    bool Write(const std::string& folder, std::string* error) const;

  private:
    struct Configuration {
        std::string name;
        std::vector<MatchRecord> records;
    };
    std::vector<Configuration> configurations_;
    std::string description_;
};

}  // namespace devour
