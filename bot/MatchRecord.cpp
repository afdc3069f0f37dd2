/*
 * Totals a match's per-level counts and turns its record into a JSON line or a CSV row, and JSON
 * back into a record. The JSON form carries the whole record and can be read back; the CSV form is
 * a one-way summary that leaves out the combo lengths, the lucky box and the helper. Kill and hit
 * totals are computed from the per-level arrays whenever asked for, so they cannot disagree with
 * them.
 */
#include "bot/MatchRecord.h"

#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>

namespace devour {

namespace {

// Semicolons keep a list inside one CSV cell: 12.5 and 40 become "12.5;40", and an empty list
// leaves the cell empty.
std::string Joined(const std::vector<double>& values) {
    std::ostringstream out;
    for (size_t i = 0; i < values.size(); ++i) out << (i ? ";" : "") << values[i];
    return out.str();
}

template <class T, size_t N>
std::string Joined(const std::array<T, N>& values) {
    std::ostringstream out;
    for (size_t i = 0; i < N; ++i) out << (i ? ";" : "") << values[i];
    return out.str();
}

}  // namespace

int MatchRecord::kills() const {
    return std::accumulate(killsByLevel.begin(), killsByLevel.end(), 0);
}

int MatchRecord::hits() const {
    return std::accumulate(hitsByLevel.begin(), hitsByLevel.end(), 0);
}

// The ordered JSON type keeps keys in the order assigned here, so equal records give identical
// text, which MatchWatcher::Finish relies on when it adds it to the digest.
std::string MatchRecord::ToJson() const {
    nlohmann::ordered_json j;
    j["seed"] = seed;
    j["match"] = index;
    j["outcome"] = outcome;
    j["seconds"] = seconds;
    j["level"] = level;
    j["level_times"] = levelTimes;
    j["score"] = score;
    j["kills"] = kills();
    j["kills_by_level"] = killsByLevel;
    j["best_combo"] = bestCombo;
    j["combos"] = combos;
    j["apples"] = apples;
    j["hits"] = hits();
    j["hits_by_level"] = hitsByLevel;
    j["killed_by"] = killedBy;
    j["revives"] = revives;
    auto demandList = nlohmann::ordered_json::array();
    for (const DemandRecord& d : demands)
        demandList.push_back({{"level", d.level}, {"asked", d.asked}, {"paid", d.paid}});
    j["demands"] = demandList;
    j["surges"] = surges;
    j["died_in_surge"] = diedInSurge;
    j["wheel_segment"] = wheelSegment;
    j["energy_before"] = energyBefore;
    j["energy_after"] = energyAfter;
    j["lucky_box_opened"] = luckyBoxOpened;
    j["helper_used"] = helperUsed;
    return j.dump();
}

bool MatchRecord::FromJson(const std::string& text, MatchRecord& out) {
    // With exceptions turned off, a syntax error comes back as a discarded value, not a throw.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    try {
        // Filled aside and moved out only once every field has been read, so a failure halfway
        // leaves the caller's record untouched.
        MatchRecord r;
        r.seed = j.at("seed").get<uint64_t>();
        r.index = j.at("match").get<int>();
        r.outcome = j.at("outcome").get<std::string>();
        r.seconds = j.at("seconds").get<double>();
        r.level = j.at("level").get<int>();
        r.levelTimes = j.at("level_times").get<std::vector<double>>();
        r.score = j.at("score").get<int>();
        // "kills" and "hits" in the text are not read, since both follow from these arrays. An
        // array shorter than kLevels throws and so fails the line.
        r.killsByLevel = j.at("kills_by_level").get<std::array<int, kLevels>>();
        r.bestCombo = j.at("best_combo").get<int>();
        r.combos = j.at("combos").get<std::vector<int>>();
        r.apples = j.at("apples").get<int>();
        r.hitsByLevel = j.at("hits_by_level").get<std::array<int, kLevels>>();
        r.killedBy = j.at("killed_by").get<int>();
        r.revives = j.at("revives").get<int>();
        for (const auto& d : j.at("demands"))
            r.demands.push_back(
                {d.at("level").get<int>(), d.at("asked").get<int>(), d.at("paid").get<bool>()});
        r.surges = j.at("surges").get<int>();
        r.diedInSurge = j.at("died_in_surge").get<bool>();
        r.wheelSegment = j.at("wheel_segment").get<int>();
        r.energyBefore = j.at("energy_before").get<int>();
        r.energyAfter = j.at("energy_after").get<int>();
        r.luckyBoxOpened = j.at("lucky_box_opened").get<bool>();
        r.helperUsed = j.at("helper_used").get<bool>();
        out = std::move(r);
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Names and order must stay in step with the values streamed in ToCsv; nothing checks that they
// match.
std::string MatchRecord::CsvHeader() {
    return "seed,match,outcome,seconds,level,level_times,score,kills,kills_by_level,best_combo,"
           "apples,hits,hits_by_level,killed_by,revives,demands,demands_paid,surges,"
           "died_in_surge,wheel_segment,energy_before,energy_after";
}

std::string MatchRecord::ToCsv() const {
    int paid = 0;
    for (const DemandRecord& d : demands) paid += d.paid ? 1 : 0;
    std::ostringstream out;
    // The stream's default precision keeps six significant digits, so 1234.567 seconds is written
    // as 1234.57.
    out << seed << ',' << index << ',' << outcome << ',' << seconds << ',' << level << ','
        << Joined(levelTimes) << ',' << score << ',' << kills() << ',' << Joined(killsByLevel)
        << ',' << bestCombo << ',' << apples << ',' << hits() << ',' << Joined(hitsByLevel) << ','
        << killedBy << ',' << revives << ',' << demands.size() << ',' << paid << ',' << surges
        << ',' << (diedInSurge ? 1 : 0) << ',' << wheelSegment << ',' << energyBefore << ','
        << energyAfter;
    return out.str();
}

}  // namespace devour
