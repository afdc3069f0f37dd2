#pragma once
// A shared library opened at run time (SDL_LoadObject), for optional parts that the game's start
// should not wait for: the first of several file names that opens, and its functions by name.
// It stays loaded until the process ends.
//
//   SharedLibrary mixer({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
//   decltype(&Mix_OpenAudio) open = nullptr;
//   mixer.Load(open, "Mix_OpenAudio");
//   if (!mixer.ok()) log(mixer.error());
#include <initializer_list>
#include <string>
#include <type_traits>

namespace devour {

class SharedLibrary {
  public:
    // Opens the first of `names` that loads; ok() says whether one did.
    explicit SharedLibrary(std::initializer_list<const char*> names);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets `fn` to the library's function `symbol`; a missing one leaves it null and the
    // library no longer ok().
    template <class Fn>
    void Load(Fn& fn, const char* symbol) {
        static_assert(std::is_pointer_v<Fn>);
        fn = reinterpret_cast<Fn>(Function(symbol));
        if (!fn) Fail(std::string("no function ") + symbol);
    }

    bool ok() const { return handle_ != nullptr && error_.empty(); }
    // Why it is not ok: the library missing (with the system's reason) or a function missing.
    const std::string& error() const { return error_; }

  private:
    void* Function(const char* symbol) const;
    void Fail(std::string reason);

    void* handle_ = nullptr;
    std::string name_;
    std::string error_;
};

}  // namespace devour
