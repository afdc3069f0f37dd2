#include "app/Simulation.h"

namespace devour {

int RunSimulation(const AppOptions&, const std::string&) { return 2; }

}  // namespace devour
