#include "runtime/ui/CanvasGroup.h"
