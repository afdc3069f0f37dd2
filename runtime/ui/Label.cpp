#include "runtime/ui/Label.h"
