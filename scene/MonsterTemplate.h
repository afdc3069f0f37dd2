#pragma once
// The monster model of each level (1 to 13): the enemy and player template with every named
// child the match looks up ("Anim", "HeightRef", "Guangquan", "shadow", "HP_Bar/Canvas/BG/*",
// "LevelText/Canvas/Text", "icon-Pumpkin-1") and a box collider sized to the model.
#include <vector>

#include "runtime/Scene.h"

namespace devour {

Template MonsterTemplate(int level);
// Levels 1 to 13, entry i = level i + 1.
std::vector<Template> MonsterTemplates();
// Full height of the model of this level, in world units (feet on the origin).
float MonsterModelHeight(int level);

}  // namespace devour
