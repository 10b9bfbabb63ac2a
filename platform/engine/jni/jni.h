// JNI helpers: the VM captured at load, per-thread environments, class and method lookup through the
// app's class loader, checked static calls with argument and result conversion, and reference holders.
//
//   bool ready = engine::jni::callStatic(false, "com/example/Ads", "hasAd", "(Ljava/lang/String;)Z", tag);
//   std::string text = engine::jni::callStatic(std::string(), "com/example/Cfg", "get",
//   "(I)Ljava/lang/String;", 3); engine::jni::callStatic<void>("com/example/Ads", "show", "()V");
//
// Every lookup and call checks for a pending Java exception; one that is found is logged (class,
// method, signature) and cleared, and the call answers its fallback. Nothing is ever left pending, no
// local reference outlives the helper that made it, and strings cross as UTF-16 (see utf.h).
// Without a VM (before JNI_OnLoad, or on a machine with no Java side) every call answers its fallback.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine::jni {

// The VM captured by JNI_OnLoad; null before it ran.
JavaVM* vm();

// The calling thread's environment. A thread the VM does not know is attached on first use and
// detached again when it exits. Null without a VM or when attaching fails.
JNIEnv* env();

// When an exception is pending: logs it with the class, method and signature that raised it (any of
// them may be null), clears it and answers true. Answers false when nothing is pending.
bool clearException(JNIEnv* env, const char* cls = nullptr, const char* method = nullptr,
                    const char* sig = nullptr);

// Owns one local reference and deletes it when it goes out of scope.
template <class T = jobject>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& o) noexcept : env_(o.env_), ref_(std::exchange(o.ref_, nullptr)) {}
    LocalRef& operator=(LocalRef&& o) noexcept {
        if (this != &o) {
            reset();
            env_ = o.env_;
            ref_ = std::exchange(o.ref_, nullptr);
        }
        return *this;
    }
    ~LocalRef() { reset(); }

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    T release() { return std::exchange(ref_, nullptr); }
    void reset() {
        if (ref_ && env_) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

// Owns one global reference, usable from any thread; deleted through the calling thread's environment.
class GlobalRef {
public:
    GlobalRef() = default;
    GlobalRef(JNIEnv* env, jobject ref);  // makes a new global reference to ref (which stays the caller's)
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;
    GlobalRef(GlobalRef&& o) noexcept : ref_(std::exchange(o.ref_, nullptr)) {}
    GlobalRef& operator=(GlobalRef&& o) noexcept;
    ~GlobalRef() { reset(); }

    jobject get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    void reset();

private:
    jobject ref_ = nullptr;
};

// Finds a class by its slash-separated name ("com/example/Ads") through the class loader captured at
// load (so threads attached from native code see the app's classes too). Null, with nothing pending,
// when the class does not exist.
LocalRef<jclass> findClass(JNIEnv* env, const char* name);

// A static method of cls; null, with nothing pending, when it does not exist. clsName is for the log.
jmethodID staticMethod(JNIEnv* env, jclass cls, const char* name, const char* sig,
                       const char* clsName = nullptr);

// Java string -> UTF-8. A null reference reads as "". The string stays the caller's.
std::string toUtf8(JNIEnv* env, jstring str);
// UTF-8 -> a new Java string (null, with nothing pending, when the VM is out of memory).
LocalRef<jstring> toJava(JNIEnv* env, std::string_view utf8);

namespace detail {

// Kinds of values crossing a call, named by their JNI signature letter ('S' for java.lang.String).
template <class A>
constexpr char argKind() {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, bool>) {
        return 'Z';
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
        return std::is_same_v<T, double> ? 'D' : 'F';
    } else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, long long> ||
                         std::is_same_v<T, unsigned long> || std::is_same_v<T, unsigned long long>) {
        return 'J';
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return 'I';
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return 'S';
    } else {
        static_assert(sizeof(T) == 0, "unsupported JNI argument type");
        return 0;
    }
}

template <class R>
constexpr char resultKind() {
    if constexpr (std::is_void_v<R>) {
        return 'V';
    } else if constexpr (std::is_same_v<R, bool>) {
        return 'Z';
    } else if constexpr (std::is_same_v<R, int>) {
        return 'I';
    } else if constexpr (std::is_same_v<R, int64_t> || std::is_same_v<R, long long>) {
        return 'J';
    } else if constexpr (std::is_same_v<R, double>) {
        return 'D';
    } else if constexpr (std::is_same_v<R, std::string>) {
        return 'S';
    } else {
        static_assert(sizeof(R) == 0, "unsupported JNI result type");
        return 0;
    }
}

// True when sig is "(<params>)<result>" with exactly these kinds.
bool signatureMatches(const char* sig, const char* argKinds, char result);

inline constexpr int kMaxArgs = 12;

// One prepared call: the environment, the class, the method and the converted arguments. Strings
// made for the call are owned here and released with it.
class Call {
public:
    Call(const char* cls, const char* name, const char* sig, const char* argKinds, char result);
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call();

    bool ok() const { return ok_; }

    void add(bool v) { next().z = v ? JNI_TRUE : JNI_FALSE; }
    void add(jint v) { next().i = v; }
    void add(jlong v) { next().j = v; }
    void add(double v) { next().d = v; }
    void add(float v) { next().f = v; }
    void add(std::string_view utf8);
    void add(const char* utf8) { add(std::string_view(utf8 ? utf8 : "")); }

    void callVoid();
    bool callBool(bool fallback);
    jint callInt(jint fallback);
    jlong callLong(jlong fallback);
    double callDouble(double fallback);
    std::string callString(std::string fallback);

private:
    jvalue& next();
    bool finish();  // after the call: false (logged, cleared) when it threw

    const char* cls_;
    const char* name_;
    const char* sig_;
    JNIEnv* env_ = nullptr;
    LocalRef<jclass> class_;
    jmethodID method_ = nullptr;
    bool ok_ = false;
    int count_ = 0;
    jvalue values_[kMaxArgs] = {};
    jstring strings_[kMaxArgs] = {};
    int stringCount_ = 0;
};

template <class A>
void addArg(Call& call, const A& a) {
    using T = std::decay_t<A>;
    constexpr char kind = argKind<T>();
    if constexpr (kind == 'Z') {
        call.add(static_cast<bool>(a));
    } else if constexpr (kind == 'I') {
        call.add(static_cast<jint>(a));
    } else if constexpr (kind == 'J') {
        call.add(static_cast<jlong>(a));
    } else if constexpr (kind == 'D') {
        call.add(static_cast<double>(a));
    } else if constexpr (kind == 'F') {
        call.add(static_cast<float>(a));
    } else if constexpr (std::is_same_v<T, std::string>) {
        call.add(std::string_view(a));
    } else {
        call.add(a);
    }
}

}  // namespace detail

// Calls the static method cls.name with the JNI signature sig and answers its result, or fallback when
// there is no VM, the class or method is missing, the signature does not fit the argument and result
// types, or the method throws. R is bool, int, int64_t, double or std::string; arguments are bool,
// integers (int for 'I', long long/int64_t for 'J'), float, double and UTF-8 strings (const char*,
// std::string, std::string_view; a null const char* passes "").
template <class R, class... Args>
requires(!std::is_void_v<R>) R
    callStatic(R fallback, const char* cls, const char* name, const char* sig, const Args&... args) {
    static_assert(sizeof...(Args) <= detail::kMaxArgs, "too many JNI arguments");
    static constexpr char kinds[] = {detail::argKind<Args>()..., '\0'};
    detail::Call call(cls, name, sig, kinds, detail::resultKind<R>());
    if (!call.ok()) return fallback;
    (detail::addArg(call, args), ...);
    constexpr char kind = detail::resultKind<R>();
    if constexpr (kind == 'Z') {
        return call.callBool(fallback);
    } else if constexpr (kind == 'I') {
        return call.callInt(fallback);
    } else if constexpr (kind == 'J') {
        return static_cast<R>(call.callLong(fallback));
    } else if constexpr (kind == 'D') {
        return call.callDouble(fallback);
    } else {
        return call.callString(std::move(fallback));
    }
}

// The void form: answers whether the method was found and returned without throwing.
template <class R, class... Args>
requires std::is_void_v<R>
bool callStatic(const char* cls, const char* name, const char* sig, const Args&... args) {
    static_assert(sizeof...(Args) <= detail::kMaxArgs, "too many JNI arguments");
    static constexpr char kinds[] = {detail::argKind<Args>()..., '\0'};
    detail::Call call(cls, name, sig, kinds, 'V');
    if (!call.ok()) return false;
    (detail::addArg(call, args), ...);
    call.callVoid();
    return call.ok();
}

}  // namespace engine::jni
