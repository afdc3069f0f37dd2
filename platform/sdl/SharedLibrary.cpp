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

// Never unloaded: libraries such as the mixer keep state of their own (allocations, threads)
// that would be left pointing into unmapped code; the system frees them with the process.
SharedLibrary::~SharedLibrary() = default;

void* SharedLibrary::Function(const char* symbol) const {
    return handle_ ? SDL_LoadFunction(handle_, symbol) : nullptr;
}

void SharedLibrary::Fail(std::string reason) {
    if (error_.empty()) error_ = name_ + ": " + reason;
}

}  // namespace devour
