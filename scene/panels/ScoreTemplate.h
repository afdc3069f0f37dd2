#pragma once
// The score summary: the match score ("Score/Value"), kills ("Kill/Value"), best combo
// ("Combo/Value"), rank ("Rank/Value"), best score ("HighScore/Value") and the continue button
// ("Continue").
#include "runtime/Scene.h"

namespace devour {

Template ScoreTemplate();

}  // namespace devour
