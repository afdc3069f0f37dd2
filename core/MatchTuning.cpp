/*
 * Answers the match's balance questions from tables with one row per player level. The constructor
 * fills them with the built-in numbers, and Load may replace parts of them from JSON. Load checks
 * everything on a copy and takes it over in one step at the end.
 */
#include "core/MatchTuning.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/DevouringController.h"

namespace devour {

namespace {

size_t Row(int playerLevel) {
    // Levels outside the ladder use the nearest row: 0 reads index 0, and anything above kLevels
    // reads the last.
    return static_cast<size_t>(std::clamp(playerLevel, 1, MatchTuning::kLevels) - 1);
}

}  // namespace

MatchTuning::MatchTuning()
    : spawnIntervals(DevouringController::SpawnTimeList), enemyLevels(DevouringController::Gailv) {
    // The demands are kept as text, and atoi takes the number each text starts with.
    for (int level = 1; level <= kLevels; ++level)
        demands[Row(level)] = std::atoi(DevouringController::DemandText(level));
}

float MatchTuning::SpawnInterval(int playerLevel) const {
    return spawnIntervals[Row(playerLevel)];
}

int MatchTuning::EnemyType(int playerLevel, int draw) const {
    const auto& t = enemyLevels[Row(playerLevel)];
    // The first threshold above the draw wins. For a row starting 75, 95, a draw of 74 gives type
    // 0 and 75 gives type 1. The last entry isn't compared, as the fallback below covers it.
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (draw < t[i]) return static_cast<int>(i);
    return kLevels - 1;
}

int MatchTuning::Demand(int playerLevel) const {
    return demands[Row(playerLevel)];
}

std::string MatchTuning::Load(const std::string& text) {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "not a JSON object";
    // Starting from the present values keeps the parts the JSON leaves out, and an early return
    // drops the copy.
    MatchTuning next = *this;
    try {
        if (j.contains("spawn_intervals")) {
            const auto v = j.at("spawn_intervals").get<std::vector<float>>();
            if (v.size() != kLevels) return "spawn_intervals needs a number per level";
            for (size_t i = 0; i < v.size(); ++i) {
                // The director waits half a second less than this: below 0.6 s it would spawn every
                // frame.
                if (!std::isfinite(v[i]) || v[i] < 0.6f || v[i] > 60)
                    return "spawn_intervals must lie between 0.6 and 60 seconds";
                next.spawnIntervals[i] = v[i];
            }
        }
        if (j.contains("enemy_levels")) {
            const auto rows = j.at("enemy_levels").get<std::vector<std::vector<int>>>();
            if (rows.size() != kLevels) return "enemy_levels needs a row per level";
            for (size_t r = 0; r < rows.size(); ++r) {
                if (rows[r].size() != kLevels)
                    return "each enemy_levels row needs a number per level";
                for (size_t i = 0; i < rows[r].size(); ++i) {
                    // Equal neighbours are allowed and give the later type no draws: after 75, 75,
                    // type 1 never comes.
                    if (rows[r][i] < 0 || rows[r][i] > 101 ||
                        (i > 0 && rows[r][i] < rows[r][i - 1]))
                        return "enemy_levels rows must rise from 0 to at most 101";
                    next.enemyLevels[r][i] = rows[r][i];
                }
            }
        }
        if (j.contains("demands")) {
            const auto v = j.at("demands").get<std::vector<int>>();
            if (v.size() != kLevels) return "demands needs a number per level";
            for (size_t i = 0; i < v.size(); ++i) {
                if (v[i] < 1 || v[i] > 999) return "demands must lie between 1 and 999";
                next.demands[i] = v[i];
            }
        }
        if (j.contains("wheel")) {
            const auto& w = j.at("wheel");
            for (const auto& [key, slot] :
                 {std::pair{"base", &next.wheelBase}, std::pair{"decay", &next.wheelDecay}}) {
                if (!w.contains(key)) continue;
                const float v = w.at(key).get<float>();
                // Written as a negated test so that NaN is refused too.
                if (!(v > 0) || !std::isfinite(v) || v > 10)
                    return "wheel base and decay must lie above 0 and at most 10";
                *slot = v;
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // A value of the wrong type throws in get or at and ends here, before the copy is taken
        // over.
        return std::string("malformed tuning: ") + e.what();
    }
    *this = next;
    return {};
}

}  // namespace devour
