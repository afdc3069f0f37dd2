#pragma once
// The host over JNI: the game's calls reach the Java host (the Android activity and its ad,
// toast and haptics code) by class and method name. A method is found once by reflection (the
// public method of that name whose parameters take the arguments given) and its method id is
// kept. Texts cross as UTF-16, so Chinese and emoji pass intact. Every object a call answers
// is held as one global reference until the game releases it (HostBridge::Release).
//
//   JniHost::Register(env);   // once per JVM: binds DevourPlayer's native method
//   bridge.SetBackend(std::make_unique<JniHost>(vm));
//
// Host messages: Java calls DevourPlayer.sendMessage(object, method, argument) from any thread;
// the message reaches the bridge this host is attached to and is delivered between frames. The
// host's address lives in DevourPlayer.nativeHost while attached, so no C++ global is needed.
// Calls come from the thread that made the host (the game's main thread).
#include <jni.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/host/HostBackend.h"

namespace devour {

class JniHost : public HostBackend {
  public:
    // The Java class that carries the current activity and the message entry point.
    static constexpr std::string_view kPlayerClass = "com.devour.runtime.DevourPlayer";

    explicit JniHost(JavaVM* vm);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Binds DevourPlayer.nativeSendMessage to this library. False (with a pending exception
    // cleared) when the class is missing.
    static bool Register(JNIEnv* env);

    bool IsAndroid() const override { return true; }
    HostResult CurrentActivity() override;
    HostResult FindClass(std::string_view className) override;
    HostResult StaticIntField(std::string_view className, std::string_view field) override;
    HostResult CallStatic(std::string_view className, std::string_view method,
                          std::span<const HostValue> args) override;
    HostResult CallObject(HostObject target, std::string_view method,
                          std::span<const HostValue> args) override;
    void Release(HostObject object) override;
    void Attach(HostBridge* bridge, Engine* engine) override;

    // Global references this host holds now: classes, cached methods' classes and objects.
    size_t globalReferences() const { return objects_.size() + classes_.size(); }

    // Messages from Java, any thread (DevourPlayer's native method calls this).
    void Post(std::string objectName, std::string method, std::string argument);

  private:
    enum class Answer { Void, Int, Long, Boolean, Text, Object };
    struct Method {
        jmethodID id = nullptr;
        Answer answer = Answer::Void;
    };

    JNIEnv* Env() const;
    jclass Class(std::string_view className, HostResult& failure);
    HostResult Call(jclass cls, jobject target, std::string_view className, std::string_view method,
                    std::span<const HostValue> args);
    const Method* Lookup(JNIEnv* env, jclass cls, bool isStatic, std::string_view className,
                         std::string_view name, std::span<const HostValue> args,
                         HostResult& failure);
    HostResult Failure(JNIEnv* env, std::string what);
    HostObject Hold(JNIEnv* env, jobject local);
    struct Held {
        jobject ref = nullptr;  // a global reference
        std::string className;  // its class's name, for the method cache
    };
    const Held* Find(HostObject o) const;
    jobject Object(HostObject o) const;
    void SetNativeHost(JNIEnv* env, JniHost* host);

    JavaVM* vm_;
    HostBridge* bridge_ = nullptr;
    std::map<std::string, jclass, std::less<>> classes_;  // global references
    std::unordered_map<uint32_t, Held> objects_;
    std::map<std::string, Method, std::less<>> methods_;  // by class, name, argument kinds
    uint32_t nextObject_ = 1;
    std::string lookupKey_;  // reused, so a cached call builds its key without allocating
};

}  // namespace devour
