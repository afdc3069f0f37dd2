#include "runtime/render/TextMesh.h"
