#pragma once
// A component with no behaviour of its own; scenes may carry it. Pictures are downloaded by
// the runtime's PictureDownloads.
#include "runtime/Component.h"

namespace devour {

class ImageDownloadHelper : public Component {};

}  // namespace devour
