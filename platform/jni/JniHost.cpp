/*
 * Carries the game's host calls into Java through JNI, finding methods at run time by name and
 * argument kinds. CallStatic and CallObject both lead to Call, which opens a local reference
 * frame, lets Lookup find or recall the method, converts the arguments, invokes it and turns the
 * answer or the pending exception into a HostResult. Java objects handed to the game are kept as
 * global references behind numeric handles until Release or the destructor. In the other direction
 * Register binds a native method, SetNativeHost gives Java this host's address, and messages
 * arrive through Post at the bridge.
 */
#include "platform/jni/JniHost.h"

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/host/HostBridge.h"

namespace devour {

namespace {

constexpr jint kVersion = JNI_VERSION_1_6;
constexpr jint kStaticModifier = 0x0008;  // java.lang.reflect.Modifier.STATIC

// UTF-8 to UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: no byte yields more than one unit, since four-byte sequences become
    // two units and a bad byte becomes one.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char lead = byte(i);
        // The high bits of the lead byte give the sequence length: 0xE4 >> 4 is 14, so three
        // bytes. A continuation byte such as 0x80 matches no row and gets 0, meaning invalid.
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        for (int k = 1; k < length; ++k) {
            // A sequence cut off by the end of the text, or broken by a byte that is not of the
            // form 10xxxxxx, is marked invalid. The bounds test comes first so that no byte past
            // the end is read.
            if (i + static_cast<size_t>(k) >= text.size() ||
                (byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
        }
        // The smallest code point each length may carry, indexed by length. It rejects overlong
        // forms: C0 80 decodes to 0, which is below 0x80. The next test also refuses encoded
        // surrogates and values above U+10FFFF.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (length == 0 || cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so a good character after a bad lead survives: E4 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        i += static_cast<size_t>(length);
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D
            // and whose lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const jchar* units, jsize count) {
    std::string out;
    // Only a starting size: a single unit can need three bytes, and the string grows then.
    out.reserve(static_cast<size_t>(count));
    for (jsize i = 0; i < count; ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // The increment consumes the low surrogate, so the loop does not meet it again as an
            // unpaired one. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        // Picks the shortest form that holds the value; U+4E2D takes the three-byte branch and
        // becomes E4 B8 AD.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Reads UTF-16 because JNI's own UTF functions use modified UTF-8, which writes a zero character
// as two bytes and characters above U+FFFF as two surrogates of three bytes each. A null string,
// or characters the VM cannot supply, give empty text.
std::string Text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const jsize count = env->GetStringLength(s);
    const jchar* units = env->GetStringChars(s, nullptr);
    if (!units) return {};
    std::string out = ToUtf8(units, count);
    env->ReleaseStringChars(s, units);
    return out;
}

// NewString takes a length, so the view needs no terminating zero. The result is a local
// reference, or null with an exception pending.
jstring NewText(JNIEnv* env, std::string_view text) {
    const std::u16string units = ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

// FindClass wants slashes: "java.lang.String" becomes "java/lang/String".
std::string JavaName(std::string_view className) {
    std::string name(className);
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

// A call's answer, or none when the call threw (the exception stays pending for the caller).
template <class T>
T Checked(JNIEnv* env, T answer) {
    // T{} is a null reference or zero, so callers can test the answer without using what a
    // throwing call returned.
    return env->ExceptionCheck() ? T{} : answer;
}

// Class.getName() of a class object.
std::string ClassName(JNIEnv* env, jclass cls) {
    // The names have the form Takes compares with: "int" for a primitive, "[J" for a long array,
    // dots for classes. If getName throws, the result is empty and the exception stays pending.
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    auto name = static_cast<jstring>(env->CallObjectMethod(cls, getName));
    std::string out = env->ExceptionCheck() ? std::string() : Text(env, name);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(classClass);
    return out;
}

// Whether a parameter of the Java type `param` (its Class.getName()) takes the argument.
bool Takes(JNIEnv* env, jclass paramClass, const std::string& param, const HostValue& arg,
           jobject object) {
    // The cases are positions in the HostValue variant, so reordering its types breaks this match
    // and the digits in Lookup's cache key. There is no widening: a 32-bit argument does not fit a
    // long parameter.
    switch (arg.index()) {
        case 0:
            return param == "int";
        case 1:
            return param == "long";
        case 2:
            return param == "java.lang.String" || param == "java.lang.CharSequence" ||
                   param == "java.lang.Object";
        case 3:
            return param == "[J";
        case 4:
            return param == "[I";
        default:
            // The dot rules out primitives and their arrays, such as "int" and "[J". A null object
            // then fits any remaining type, as null does in Java; a real one must be an instance.
            return param.find('.') != std::string::npos &&
                   (!object || env->IsInstanceOf(object, paramClass));
    }
}

}  // namespace

JniHost::JniHost(JavaVM* vm) : vm_(vm) {}

// Java loses the address first, while the cached player class that SetNativeHost uses still
// exists; the global references are deleted after that.
JniHost::~JniHost() {
    JNIEnv* env = Env();
    if (!env) return;
    SetNativeHost(env, nullptr);
    for (auto& [id, held] : objects_) env->DeleteGlobalRef(held.ref);
    for (auto& [name, cls] : classes_) env->DeleteGlobalRef(cls);
}

// A JNIEnv belongs to one thread, so it is asked for at each use and not stored. A thread unknown
// to the VM is attached, and nothing here detaches it again. Null means attaching failed or the VM
// lacks this JNI version.
JNIEnv* JniHost::Env() const {
    void* env = nullptr;
    if (vm_->GetEnv(&env, kVersion) == JNI_EDETACHED &&
        vm_->AttachCurrentThread(&env, nullptr) != JNI_OK)
        return nullptr;
    return static_cast<JNIEnv*>(env);
}

// The order counts: Java drops the address before bridge_ becomes null, and receives it only after
// bridge_ is set, so a message from Java does not meet a host that is half attached.
void JniHost::Attach(HostBridge* bridge, Engine* /*engine*/) {
    JNIEnv* env = Env();
    if (!bridge && env) SetNativeHost(env, nullptr);  // no Java thread is inside Post after this
    bridge_ = bridge;
    if (bridge && env) SetNativeHost(env, this);
}

// A null host is passed as 0, which the native method ignores. Having no player class is
// tolerated, since the callers have no result to report it in.
void JniHost::SetNativeHost(JNIEnv* env, JniHost* host) {
    HostResult failure;
    jclass player = Class(kPlayerClass, failure);
    if (!player) return;
    jmethodID set = env->GetStaticMethodID(player, "setNativeHost", "(J)V");
    if (set)
        env->CallStaticVoidMethod(player, set,
                                  static_cast<jlong>(reinterpret_cast<intptr_t>(host)));
    // A missing or throwing setNativeHost must not leave its exception pending for the next JNI
    // call.
    if (env->ExceptionCheck()) env->ExceptionClear();
}

// Runs on whichever thread Java made the call from. Without a bridge the message is dropped.
void JniHost::Post(std::string objectName, std::string method, std::string argument) {
    if (bridge_)
        bridge_->PostMessage(std::move(objectName), std::move(method), std::move(argument));
}

bool JniHost::Register(JNIEnv* env) {
    jclass player = env->FindClass(JavaName(kPlayerClass).c_str());
    if (!player) {
        env->ExceptionClear();
        return false;
    }
    // The lambda captures nothing, which is what lets it become the plain function pointer JNI
    // needs; the host comes in as an argument instead.
    static constexpr auto send = [](JNIEnv* e, jclass, jlong host, jstring object, jstring method,
                                    jstring argument) {
        if (host)
            reinterpret_cast<JniHost*>(static_cast<intptr_t>(host))
                ->Post(Text(e, object), Text(e, method), Text(e, argument));
    };
    void (*entry)(JNIEnv*, jclass, jlong, jstring, jstring, jstring) = send;
    // The signature string has to agree with the lambda's parameters after the class: J for the
    // address, three strings, and V for no answer. The casts serve jni.h versions whose fields are
    // plain char*.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeSendMessage"),
         const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(entry)}};
    const bool ok = env->RegisterNatives(player, methods, 1) == JNI_OK;
    if (!ok) env->ExceptionClear();
    env->DeleteLocalRef(player);
    return ok;
}

// Moves a pending Java exception into a result, with its text added to `what` and its stack as the
// trace. With none pending, `what` stands alone.
HostResult JniHost::Failure(JNIEnv* env, std::string what) {
    jthrowable error = env->ExceptionOccurred();
    if (!error) return HostResult::Failure(std::move(what));
    // Cleared before asking the exception about itself, because JNI permits very few calls while
    // one is pending.
    env->ExceptionClear();
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    jmethodID getTrace =
        env->GetMethodID(throwable, "getStackTrace", "()[Ljava/lang/StackTraceElement;");
    auto message = Checked(env, static_cast<jstring>(env->CallObjectMethod(error, toString)));
    std::string trace;
    if (auto frames =
            Checked(env, static_cast<jobjectArray>(env->CallObjectMethod(error, getTrace)))) {
        jclass element = env->FindClass("java/lang/StackTraceElement");
        jmethodID frameText = env->GetMethodID(element, "toString", "()Ljava/lang/String;");
        for (jsize i = 0; i < env->GetArrayLength(frames); ++i) {
            jobject frame = env->GetObjectArrayElement(frames, i);
            auto line = Checked(env, static_cast<jstring>(env->CallObjectMethod(frame, frameText)));
            // Frames are joined without a final line break: two frames A and B give "  at A", a
            // break, then "  at B".
            trace += (i ? "\n  at " : "  at ") + Text(env, line);
            // Freed in each round, or a deep stack would fill the local reference table.
            env->DeleteLocalRef(line);
            env->DeleteLocalRef(frame);
        }
        env->DeleteLocalRef(element);
        env->DeleteLocalRef(frames);
    }
    what += ": " + Text(env, message);
    env->DeleteLocalRef(message);
    env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(error);
    // An exception raised while describing the first one is dropped, so the caller goes on with
    // none pending.
    if (env->ExceptionCheck()) env->ExceptionClear();
    return HostResult::Failure(std::move(what), std::move(trace));
}

// The returned class is a global reference owned by classes_, so callers must not delete it.
// `failure` is written only when the answer is null. A failed search is not remembered, so a later
// call tries again.
jclass JniHost::Class(std::string_view className, HostResult& failure) {
    if (const auto it = classes_.find(className); it != classes_.end()) return it->second;
    JNIEnv* env = Env();
    if (!env) {
        failure = HostResult::Failure("no Java thread");
        return nullptr;
    }
    jclass local = env->FindClass(JavaName(className).c_str());
    if (!local) {
        failure = Failure(env, "class not found: " + std::string(className));
        return nullptr;
    }
    // A local reference ends with its frame and is bound to its thread; the cache needs one that
    // outlives both.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    classes_.emplace(std::string(className), global);
    return global;
}

// Null gives the default handle. The local reference remains the caller's to free, as only a new
// global one is kept.
HostObject JniHost::Hold(JNIEnv* env, jobject local) {
    if (!local) return {};
    // The same Java object answered again (the activity, a class) keeps its one handle.
    for (const auto& [id, held] : objects_)
        if (env->IsSameObject(held.ref, local)) return HostObject{id};
    // Ids count upwards instead of reusing released ones, so an old handle does not start to mean
    // another object.
    const uint32_t id = nextObject_++;
    jclass cls = env->GetObjectClass(local);
    // Stores the object's run-time class name, which Lookup puts in its cache key.
    objects_.emplace(id, Held{env->NewGlobalRef(local), ClassName(env, cls)});
    env->DeleteLocalRef(cls);
    return HostObject{id};
}

const JniHost::Held* JniHost::Find(HostObject o) const {
    const auto it = objects_.find(o.id);
    return it == objects_.end() ? nullptr : &it->second;
}

jobject JniHost::Object(HostObject o) const {
    const Held* held = Find(o);
    return held ? held->ref : nullptr;
}

// An unknown or already released handle is ignored. As Hold gives one handle per Java object, a
// single release ends it for everyone who received it.
void JniHost::Release(HostObject object) {
    const auto it = objects_.find(object.id);
    if (it == objects_.end()) return;
    if (JNIEnv* env = Env()) env->DeleteGlobalRef(it->second.ref);
    objects_.erase(it);
}

HostResult JniHost::CurrentActivity() {
    return CallStatic(kPlayerClass, "currentActivity", {});
}

// The handle stands for the class object itself, so CallObject on it reaches the methods of
// java.lang.Class, not the static methods of the named class.
HostResult JniHost::FindClass(std::string_view className) {
    HostResult failure;
    jclass cls = Class(className, failure);
    if (!cls) return failure;
    return HostResult::Object(Hold(Env(), cls));
}

HostResult JniHost::StaticIntField(std::string_view className, std::string_view field) {
    HostResult failure;
    jclass cls = Class(className, failure);
    if (!cls) return failure;
    JNIEnv* env = Env();
    // The "I" restricts the search to int fields. JNI wants a terminated string, hence the copy of
    // the view.
    jfieldID id = env->GetStaticFieldID(cls, std::string(field).c_str(), "I");
    if (!id)
        return Failure(env, "no int field " + std::string(className) + "." + std::string(field));
    return HostResult::Int(env->GetStaticIntField(cls, id));
}

HostResult JniHost::CallStatic(std::string_view className, std::string_view method,
                               std::span<const HostValue> args) {
    HostResult failure;
    jclass cls = Class(className, failure);
    if (!cls) return failure;
    // A class without a target marks a static call; CallObject passes the reverse.
    return Call(cls, nullptr, className, method, args);
}

HostResult JniHost::CallObject(HostObject target, std::string_view method,
                               std::span<const HostValue> args) {
    const Held* held = Find(target);
    if (!held) return HostResult::Failure("unknown host object");
    return Call(nullptr, held->ref, held->className, method, args);
}

// Searches the public methods, inherited ones included, and takes the first whose name, static
// flag, parameter count and parameter types all fit; overloads are not ranked. The answer points
// into methods_. Null means `failure` has been filled.
const JniHost::Method* JniHost::Lookup(JNIEnv* env, jclass cls, bool isStatic,
                                       std::string_view className, std::string_view name,
                                       std::span<const HostValue> args, HostResult& failure) {
    // The cache key: the class, the method and the kinds of the arguments (an object's class).
    std::string& key = lookupKey_;
    // A static call of show on a.B with an int and a text gives the key "static a.B.show(02)". The
    // member string is reused, so repeated calls need not allocate it anew.
    key.assign(isStatic ? "static " : "").append(className).append(".").append(name).append("(");
    for (const HostValue& arg : args) {
        // Stays one character as long as the variant has no more than ten types.
        key += static_cast<char>('0' + arg.index());
        if (const auto* o = std::get_if<HostObject>(&arg))
            if (const Held* held = Find(*o)) key.append(held->className).append(";");
    }
    key += ")";
    if (const auto it = methods_.find(key); it != methods_.end()) return &it->second;

    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jmethodID getMethods =
        env->GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
    jmethodID getName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    jmethodID getParams =
        env->GetMethodID(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
    jmethodID getReturn = env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
    jmethodID getModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
    auto all = Checked(env, static_cast<jobjectArray>(env->CallObjectMethod(cls, getMethods)));
    const Method* found = nullptr;
    for (jsize i = 0; all && !found && i < env->GetArrayLength(all); ++i) {
        jobject m = env->GetObjectArrayElement(all, i);
        auto mName = Checked(env, static_cast<jstring>(env->CallObjectMethod(m, getName)));
        const jint modifiers = Checked(env, env->CallIntMethod(m, getModifiers));
        // "public static" has the modifiers 0x0009, and the mask leaves 8, so it counts as static.
        // A static method is not accepted for a call on an object.
        const bool named =
            Text(env, mName) == name && ((modifiers & kStaticModifier) != 0) == isStatic;
        // Parameter types are fetched only for a method that matched so far, which spares JNI
        // calls on classes with many methods.
        auto params =
            named ? Checked(env, static_cast<jobjectArray>(env->CallObjectMethod(m, getParams)))
                  : nullptr;
        bool fits = params && env->GetArrayLength(params) == static_cast<jsize>(args.size());
        for (size_t k = 0; fits && k < args.size(); ++k) {
            auto param =
                static_cast<jclass>(env->GetObjectArrayElement(params, static_cast<jsize>(k)));
            const auto* o = std::get_if<HostObject>(&args[k]);
            fits = Takes(env, param, ClassName(env, param), args[k], o ? Object(*o) : nullptr);
            env->DeleteLocalRef(param);
        }
        if (fits) {
            auto answerClass =
                Checked(env, static_cast<jclass>(env->CallObjectMethod(m, getReturn)));
            const std::string answer = ClassName(env, answerClass);
            env->DeleteLocalRef(answerClass);
            Method entry;
            // A jmethodID is no reference and stays valid while its class is loaded, so it can be
            // cached after the Method object is freed.
            entry.id = env->FromReflectedMethod(m);
            // Decides which JNI call function Call uses. The names must match exactly: a method
            // declared to return CharSequence is handled as an object, even if it answers a
            // String.
            entry.answer = answer == "void"               ? Answer::Void
                           : answer == "int"              ? Answer::Int
                           : answer == "long"             ? Answer::Long
                           : answer == "boolean"          ? Answer::Boolean
                           : answer == "java.lang.String" ? Answer::Text
                                                          : Answer::Object;
            found = &methods_.emplace(key, entry).first->second;
        }
        // Needed inside the loop: the frame Call opened guarantees room for only 16 references
        // plus one per argument, and a class can have hundreds of methods.
        if (params) env->DeleteLocalRef(params);
        env->DeleteLocalRef(mName);
        env->DeleteLocalRef(m);
    }
    if (all) env->DeleteLocalRef(all);
    env->DeleteLocalRef(methodClass);
    env->DeleteLocalRef(classClass);
    if (!found) {
        failure = Failure(env, "no method " + std::string(name) + " taking these arguments on " +
                                   std::string(className));
    }
    return found;
}

// Exactly one of `cls` and `target` is set. Every way out after the frame is pushed has to pop it.
HostResult JniHost::Call(jclass cls, jobject target, std::string_view className,
                         std::string_view method, std::span<const HostValue> args) {
    JNIEnv* env = Env();
    if (!env) return HostResult::Failure("no Java thread");
    // Every local reference of the call goes with its frame: the main thread never returns to
    // Java, so nothing else would free them.
    if (env->PushLocalFrame(static_cast<jint>(16 + args.size())) != JNI_OK)
        return Failure(env, "out of local references");
    // The run-time class, so methods that a subclass adds are found as well.
    jclass where = cls ? cls : env->GetObjectClass(target);
    HostResult result;
    const Method* m = Lookup(env, where, cls != nullptr, className, method, args, result);
    if (!m) {
        env->PopLocalFrame(nullptr);
        return result;
    }
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const HostValue& arg = args[i];
        // The union member written must be the one Java reads: i for int, j for long, l for
        // references. Lookup has already matched the types.
        if (const auto* v = std::get_if<int32_t>(&arg))
            values[i].i = *v;
        else if (const auto* l = std::get_if<int64_t>(&arg))
            values[i].j = *l;
        else if (const auto* s = std::get_if<std::string_view>(&arg))
            values[i].l = NewText(env, *s);
        else if (const auto* la = std::get_if<std::span<const int64_t>>(&arg)) {
            jlongArray a = env->NewLongArray(static_cast<jsize>(la->size()));
            // Copied element by element because jlong need not be the same C++ type as int64_t,
            // even at equal size.
            std::vector<jlong> copy(la->begin(), la->end());
            env->SetLongArrayRegion(a, 0, static_cast<jsize>(copy.size()), copy.data());
            values[i].l = a;
        } else if (const auto* ia = std::get_if<std::span<const int32_t>>(&arg)) {
            jintArray a = env->NewIntArray(static_cast<jsize>(ia->size()));
            std::vector<jint> copy(ia->begin(), ia->end());
            env->SetIntArrayRegion(a, 0, static_cast<jsize>(copy.size()), copy.data());
            values[i].l = a;
        } else {
            // A handle that is unknown or released reaches Java as null.
            values[i].l = Object(std::get<HostObject>(arg));
        }
    }
    const jvalue* v = values.data();
    switch (m->answer) {
        case Answer::Void:
            cls ? env->CallStaticVoidMethodA(cls, m->id, v)
                : env->CallVoidMethodA(target, m->id, v);
            result = HostResult::Done();
            break;
        case Answer::Int:
            result = HostResult::Int(cls ? env->CallStaticIntMethodA(cls, m->id, v)
                                         : env->CallIntMethodA(target, m->id, v));
            break;
        case Answer::Long:
            result = HostResult::Int(cls ? env->CallStaticLongMethodA(cls, m->id, v)
                                         : env->CallLongMethodA(target, m->id, v));
            break;
        case Answer::Boolean:
            result = HostResult::Int(cls ? env->CallStaticBooleanMethodA(cls, m->id, v)
                                         : env->CallBooleanMethodA(target, m->id, v));
            break;
        case Answer::Text:
        case Answer::Object: {
            jobject answer = cls ? env->CallStaticObjectMethodA(cls, m->id, v)
                                 : env->CallObjectMethodA(target, m->id, v);
            // After a throw the answer is unusable, and Text or Hold would make further JNI calls
            // with the exception pending; the check below the switch reports it.
            if (env->ExceptionCheck()) break;
            result = m->answer == Answer::Text
                         ? HostResult::Text(Text(env, static_cast<jstring>(answer)))
                         : HostResult::Object(Hold(env, answer));
            break;
        }
    }
    // Replaces whatever value the switch stored for a call that threw. It runs before the pop, so
    // the references Failure creates go with the frame.
    if (env->ExceptionCheck()) result = Failure(env, "call of " + std::string(method) + " failed");
    // No local reference has to survive: the result holds a number, copied text or a handle backed
    // by a global reference.
    env->PopLocalFrame(nullptr);
    return result;
}

}  // namespace devour
