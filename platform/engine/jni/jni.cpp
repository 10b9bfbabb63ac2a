/*
 * Runs static Java calls from native code and turns each failure into a fallback value. JNI_OnLoad
 * stores a class loader and then the VM; from then on env() finds the calling thread's
 * environment, attaching the thread if needed. A Call checks the signature against the C++ types,
 * resolves class and method, collects arguments and invokes, and its ok_ flag turns false at the
 * first step that fails. Pending exceptions are cleared before further JNI work, since most JNI
 * functions must not run while one is pending.
 */
#include "engine/jni/jni.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/jni/utf.h"
#include "engine/services/log.h"

namespace engine::jni {

namespace {

using engine::log::Level;

// Null until JNI_OnLoad has finished its setup. The release store there pairs with the acquire
// load in vm(), so a thread that sees the VM also sees the loader stored before it.
std::atomic<JavaVM*> g_vm{nullptr};

// The class loader captured at load (a global reference) and its loadClass method. Written once,
// before g_vm is published, and never replaced.
std::atomic<jobject> g_loader{nullptr};
std::atomic<jmethodID> g_loadClass{nullptr};

std::atomic<bool> g_warnedNoVm{false};

// Passing a null pointer to a %s format is undefined, so log arguments go through here first.
const char* orNone(const char* s) {
    return s ? s : "?";
}

// Detaches, at thread exit, a thread that env() attached.
struct AttachedThread {
    JavaVM* vm = nullptr;
    // vm is set only by env() after its own attach. Threads that were already attached keep null
    // here and are left attached, because their attachment belongs to someone else.
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Clears a pending exception and answers the class name of the throwable ("" when none was pending).
std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    jthrowable thrown = env->ExceptionOccurred();
    // The clear has to come before the lookups below, which are not allowed with an exception
    // pending. The local reference taken just above keeps the throwable usable afterwards.
    env->ExceptionClear();
    // Stands in when the class name cannot be read, so a caller still gets a non-empty text for an
    // exception that was pending.
    std::string name = "a throwable";
    if (!thrown) return name;
    LocalRef<jthrowable> throwable(env, thrown);
    LocalRef<jclass> cls(env, env->GetObjectClass(throwable.get()));
    LocalRef<jclass> classClass(env, env->FindClass("java/lang/Class"));
    if (!classClass) {
        env->ExceptionClear();
        return name;
    }
    jmethodID getName = env->GetMethodID(classClass.get(), "getName", "()Ljava/lang/String;");
    if (!getName) {
        env->ExceptionClear();
        return name;
    }
    // getName runs on the throwable's class object, so the result is a dotted name such as
    // java.lang.RuntimeException.
    LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(cls.get(), getName)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return name;
    }
    if (text) name = toUtf8(env, text.get());
    return name;
}

// Tries the current thread's context class loader first, then the system loader. If neither works,
// both globals stay null and findClass uses plain FindClass instead.
void captureLoader(JNIEnv* env) {
    LocalRef<jclass> threadClass(env, env->FindClass("java/lang/Thread"));
    LocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    if (!threadClass || !loaderClass) {
        clearException(env, "java/lang/Thread", "<class>", "");
        return;
    }
    LocalRef<jobject> loader;
    jmethodID currentThread =
        env->GetStaticMethodID(threadClass.get(), "currentThread", "()Ljava/lang/Thread;");
    jmethodID contextLoader =
        env->GetMethodID(threadClass.get(), "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    if (currentThread && contextLoader) {
        LocalRef<jobject> thread(env, env->CallStaticObjectMethod(threadClass.get(), currentThread));
        if (!clearException(env, "java/lang/Thread", "currentThread", "()Ljava/lang/Thread;") && thread) {
            loader = LocalRef<jobject>(env, env->CallObjectMethod(thread.get(), contextLoader));
            clearException(env, "java/lang/Thread", "getContextClassLoader", "()Ljava/lang/ClassLoader;");
        }
    } else {
        clearException(env, "java/lang/Thread", "currentThread", "()Ljava/lang/Thread;");
    }
    if (!loader) {
        jmethodID systemLoader =
            env->GetStaticMethodID(loaderClass.get(), "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
        if (systemLoader) {
            loader = LocalRef<jobject>(env, env->CallStaticObjectMethod(loaderClass.get(), systemLoader));
        }
        clearException(env, "java/lang/ClassLoader", "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    }
    jmethodID loadClass =
        env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (clearException(env, "java/lang/ClassLoader", "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") ||
        !loader || !loadClass) {
        return;
    }
    // The local reference ends with this function, and local references are valid only on their
    // own thread; a global one can be used by every later caller.
    jobject global = env->NewGlobalRef(loader.get());
    if (!global) {
        clearException(env);
        return;
    }
    // The method is stored before the loader, and findClass loads them in the opposite order, so a
    // thread that sees the loader also sees its method.
    g_loadClass.store(loadClass, std::memory_order_release);
    g_loader.store(global, std::memory_order_release);
}

// A parameter or result kind read from a signature: the letters of jni.h's detail::argKind, 'S' for
// java.lang.String, 'V' for void and '?' for anything the helpers do not convert.
char readKind(const char*& p) {
    // Reads one type and moves p just past it. At the end of the text, or at a class name without
    // its semicolon, it answers '\0' and callers treat the signature as malformed.
    switch (*p) {
        case 'Z':
        case 'I':
        case 'J':
        case 'F':
        case 'D':
        case 'V':
            return *p++;
        case 'L': {
            const char* end = std::strchr(p, ';');
            if (!end) return '\0';
            const bool isString =
                std::string_view(p + 1, static_cast<size_t>(end - p - 1)) == "java/lang/String";
            p = end + 1;
            return isString ? 'S' : '?';
        }
        // An array is consumed whole, dimensions and element type together: "[[I" moves p by three
        // characters and gives a single '?'.
        case '[':
            while (*p == '[')
                ++p;
            if (*p == 'L') {
                const char* end = std::strchr(p, ';');
                if (!end) return '\0';
                p = end + 1;
            } else if (*p) {
                ++p;
            }
            return '?';
        case '\0':
            return '\0';
        default:
            ++p;  // B, C, S: primitives the helpers do not pass
            return '?';
    }
}

}  // namespace

JavaVM* vm() {
    return g_vm.load(std::memory_order_acquire);
}

JNIEnv* env() {
    JavaVM* v = vm();
    if (!v) {
        // exchange lets just the first caller log, however many threads ask before a VM exists.
        if (!g_warnedNoVm.exchange(true)) {
            log::tagged("engine", Level::Info, "jni: no Java VM; platform calls answer their fallbacks");
        }
        return nullptr;
    }
    JNIEnv* e = nullptr;
    const jint rc = v->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    // The thread is already attached, so nothing is recorded for detaching at its exit.
    if (rc == JNI_OK) return e;
    if (rc != JNI_EDETACHED) {
        log::tagged("engine", Level::Warn, "jni: GetEnv failed (%d)", static_cast<int>(rc));
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("native"), nullptr};
    if (v->AttachCurrentThread(reinterpret_cast<void**>(&e), &args) != JNI_OK || !e) {
        log::tagged("engine", Level::Warn, "jni: could not attach the thread");
        return nullptr;
    }
    // Recorded only after a successful attach; this arms the detach in the thread's AttachedThread
    // destructor.
    t_attached.vm = v;
    return e;
}

bool clearException(JNIEnv* env, const char* cls, const char* method, const char* sig) {
    if (!env || !env->ExceptionCheck()) return false;
    const std::string thrown = takeException(env);
    log::tagged("engine", Level::Warn, "jni: %s in %s.%s %s; cleared", thrown.c_str(), orNone(cls),
                orNone(method), orNone(sig));
    return true;
}

GlobalRef::GlobalRef(JNIEnv* env, jobject ref) {
    if (env && ref) {
        ref_ = env->NewGlobalRef(ref);
        clearException(env);
    }
}

GlobalRef& GlobalRef::operator=(GlobalRef&& o) noexcept {
    if (this != &o) {
        // The reference held so far is deleted before the new one is taken over; the
        // self-assignment test keeps this from destroying the value being moved.
        reset();
        ref_ = std::exchange(o.ref_, nullptr);
    }
    return *this;
}

void GlobalRef::reset() {
    if (!ref_) return;
    // env() may attach the calling thread just for this delete. Without an environment the pointer
    // is only dropped.
    if (JNIEnv* e = env()) e->DeleteGlobalRef(ref_);
    ref_ = nullptr;
}

LocalRef<jclass> findClass(JNIEnv* env, const char* name) {
    if (!env || !name) return {};
    jobject loader = g_loader.load(std::memory_order_acquire);
    jmethodID loadClass = g_loadClass.load(std::memory_order_acquire);
    if (loader && loadClass) {
        std::string dotted(name);
        // loadClass expects dotted names where FindClass expects slashes: "com/example/Ads"
        // becomes "com.example.Ads".
        for (char& c : dotted) {
            if (c == '/') c = '.';
        }
        LocalRef<jstring> javaName = toJava(env, dotted);
        if (!javaName) return {};
        LocalRef<jclass> cls(env,
                             static_cast<jclass>(env->CallObjectMethod(loader, loadClass, javaName.get())));
        // loadClass reports a missing class by throwing, so this is the ordinary not-found path
        // and is logged at Debug only.
        if (env->ExceptionCheck()) {
            const std::string thrown = takeException(env);
            log::tagged("engine", Level::Debug, "jni: class %s not found (%s)", name, thrown.c_str());
            return {};
        }
        return cls;
    }
    // Used when no loader was captured. On a thread attached from native code, FindClass searches
    // the system loader, which may not know the app's classes.
    LocalRef<jclass> cls(env, env->FindClass(name));
    if (env->ExceptionCheck()) {
        const std::string thrown = takeException(env);
        log::tagged("engine", Level::Debug, "jni: class %s not found (%s)", name, thrown.c_str());
        return {};
    }
    return cls;
}

jmethodID staticMethod(JNIEnv* env, jclass cls, const char* name, const char* sig, const char* clsName) {
    if (!env || !cls || !name || !sig) return nullptr;
    jmethodID method = env->GetStaticMethodID(cls, name, sig);
    if (env->ExceptionCheck()) {
        const std::string thrown = takeException(env);
        log::tagged("engine", Level::Debug, "jni: no static method %s.%s %s (%s)", orNone(clsName), name, sig,
                    thrown.c_str());
        return nullptr;
    }
    return method;
}

std::string toUtf8(JNIEnv* env, jstring str) {
    if (!env || !str) return {};
    // The character buffer is not guaranteed to end in a zero, so the length is fetched
    // separately. It counts UTF-16 units, not characters.
    const jsize length = env->GetStringLength(str);
    const jchar* chars = env->GetStringChars(str, nullptr);
    if (!chars) {
        clearException(env, "java/lang/String", "GetStringChars", "");
        return {};
    }
    std::string out = utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length)));
    // Released only after the conversion, because the view passed to it points into this buffer;
    // out holds its own copy.
    env->ReleaseStringChars(str, chars);
    return out;
}

LocalRef<jstring> toJava(JNIEnv* env, std::string_view utf8) {
    if (!env) return {};
    const std::u16string text = utf8ToUtf16(utf8);
    // The length is given in UTF-16 units: the five bytes of "a" followed by U+1F600 become three
    // units, since the second character needs a surrogate pair.
    jstring str =
        env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    if (clearException(env, "java/lang/String", "NewString", "") || !str) return {};
    return LocalRef<jstring>(env, str);
}

namespace detail {

bool signatureMatches(const char* sig, const char* argKinds, char result) {
    if (!sig || *sig != '(') return false;
    const char* p = sig + 1;
    const char* want = argKinds;
    while (*p && *p != ')') {
        const char kind = readKind(p);
        // Too few arguments fail here as well, because the terminator of argKinds equals no kind
        // that gets this far. The '?' kind fails too, as argKind never produces it.
        if (kind == '\0' || kind == 'V' || *want != kind) return false;
        ++want;
    }
    if (*p != ')' || *want != '\0') return false;
    ++p;
    const char kind = readKind(p);
    // Text after the result type is refused, so "()VI" does not match.
    return kind == result && *p == '\0';
}

Call::Call(const char* cls, const char* name, const char* sig, const char* argKinds, char result)
    : cls_(orNone(cls)), name_(orNone(name)), sig_(orNone(sig)) {
    // Each early return below leaves ok_ false. The name pointers are kept without copying, so the
    // caller's strings must outlive this object.
    env_ = env();
    if (!env_) return;
    // An exception someone else left pending would make every JNI call below illegal.
    if (env_->ExceptionCheck()) {
        const std::string thrown = takeException(env_);
        log::tagged("engine", Level::Warn, "jni: %s was pending before %s.%s; cleared", thrown.c_str(), cls_,
                    name_);
    }
    // Checked before any lookup because the jvalue array carries no type information: the VM picks
    // each union member by the signature, and a mismatch would read the wrong one.
    if (!signatureMatches(sig, argKinds, result)) {
        log::tagged("engine", Level::Error, "jni: signature %s of %s.%s does not fit the call's types", sig_,
                    cls_, name_);
        return;
    }
    class_ = findClass(env_, cls);
    if (!class_) return;
    method_ = staticMethod(env_, class_.get(), name, sig, cls_);
    ok_ = method_ != nullptr;
}

Call::~Call() {
    // A string is stored only while ok_ is true, which implies env_ is set, so the loop never runs
    // with a null environment.
    for (int i = 0; i < stringCount_; ++i)
        env_->DeleteLocalRef(strings_[i]);
}

jvalue& Call::next() {
    // The arity is checked at compile time and against the signature, so this stays in bounds.
    return values_[count_++];
}

void Call::add(std::string_view utf8) {
    // The slot is claimed even after an earlier failure, so later arguments keep their positions.
    jvalue& slot = next();
    slot.l = nullptr;
    if (!ok_) return;
    LocalRef<jstring> str = toJava(env_, utf8);
    if (!str) {
        log::tagged("engine", Level::Warn, "jni: could not make a string argument for %s.%s", cls_, name_);
        ok_ = false;
        return;
    }
    slot.l = str.get();
    // Ownership moves from str to strings_, keeping the reference alive through the call until the
    // destructor deletes it.
    strings_[stringCount_++] = str.release();
}

bool Call::finish() {
    // Must run before a result is used, since a call that threw returns no meaningful value.
    // Callers test ok_ first, so env_ is not null here.
    if (!env_->ExceptionCheck()) return true;
    const std::string thrown = takeException(env_);
    log::tagged("engine", Level::Warn, "jni: %s.%s %s threw %s; answering the fallback", cls_, name_, sig_,
                thrown.c_str());
    ok_ = false;
    return false;
}

void Call::callVoid() {
    if (!ok_) return;
    env_->CallStaticVoidMethodA(class_.get(), method_, values_);
    // The answer can be ignored: a throw clears ok_, and the void callStatic reports that flag.
    finish();
}

bool Call::callBool(bool fallback) {
    if (!ok_) return fallback;
    const jboolean r = env_->CallStaticBooleanMethodA(class_.get(), method_, values_);
    return finish() ? r != JNI_FALSE : fallback;
}

jint Call::callInt(jint fallback) {
    if (!ok_) return fallback;
    const jint r = env_->CallStaticIntMethodA(class_.get(), method_, values_);
    return finish() ? r : fallback;
}

jlong Call::callLong(jlong fallback) {
    if (!ok_) return fallback;
    const jlong r = env_->CallStaticLongMethodA(class_.get(), method_, values_);
    return finish() ? r : fallback;
}

double Call::callDouble(double fallback) {
    if (!ok_) return fallback;
    const jdouble r = env_->CallStaticDoubleMethodA(class_.get(), method_, values_);
    return finish() ? r : fallback;
}

std::string Call::callString(std::string fallback) {
    if (!ok_) return fallback;
    LocalRef<jstring> r(env_,
                        static_cast<jstring>(env_->CallStaticObjectMethodA(class_.get(), method_, values_)));
    // Only a throw gives the fallback here; a Java method that returns null normally does not.
    if (!finish()) return fallback;
    return toUtf8(env_, r.get());  // a null string reads as ""
}

}  // namespace detail

}  // namespace engine::jni

// The VM calls this when it loads the library: keep the VM and the class loader of the loading thread
// (the app's), so threads attached later from native code still find the app's classes.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    using namespace engine;
    if (jni::vm()) {
        log::tagged("engine", log::Level::Info, "jni: library loaded again; keeping the first VM");
        return JNI_VERSION_1_6;
    }
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK && env) {
        // Runs before the VM is published, so no thread can pass env() and look up classes while
        // the loader is still being captured. If GetEnv fails, the VM is published anyway and
        // lookups use FindClass.
        jni::captureLoader(env);
    }
    jni::g_vm.store(vm, std::memory_order_release);
    // Tells the VM which JNI version the library needs, the same one env() asks for.
    return JNI_VERSION_1_6;
}
