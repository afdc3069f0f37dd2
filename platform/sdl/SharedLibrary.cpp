#include "platform/sdl/SharedLibrary.h"

#include <SDL.h>

namespace devour {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
    std::string reasons;
    for (const char* name : names) {
        if ((handle_ = SDL_LoadObject(name)) != nullptr) {
            name_ = name;
            return;
        }
        if (!reasons.empty()) reasons += "; ";
        reasons += SDL_GetError();
    }
    const char* first = names.size() > 0 ? *names.begin() : "(none)";
    error_ = std::string(first) + " is not installed (" + reasons + ")";
}

SharedLibrary::~SharedLibrary() {
    if (handle_) SDL_UnloadObject(handle_);
}

void* SharedLibrary::Function(const char* symbol) const {
    return handle_ ? SDL_LoadFunction(handle_, symbol) : nullptr;
}

void SharedLibrary::Fail(std::string reason) {
    if (error_.empty()) error_ = name_ + ": " + reason;
}

}  // namespace devour
