/*
 * Starts one Java VM inside the test process and calls static Java methods in it through raw JNI.
 * configure() must run before the first instance(), because the constructor starts the VM from the
 * stored settings and the singleton is built once. A call finds its class through the application
 * class loader, looks the method up by a signature built from its arguments, and turns a Java
 * exception into a test failure. What the VM prints collects in a shared buffer under a mutex,
 * which the fixtures empty and search for warnings before and after a test.
 */
#include "testing/jvm.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

// The VM runs inside the test binary, so under AddressSanitizer the runtime is already there when Java
// loads the library under test (no LD_PRELOAD needed, unlike a plain java launcher). Two defaults
// keep a binary run by hand working like under ctest: the VM handles SIGSEGV itself (null checks,
// safepoint polls), and what it allocates and never frees is not a leak of ours. ASAN_OPTIONS still
// overrides them.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}
#endif
#endif

namespace engine::test {

namespace {

struct Config {
    std::string classpath;
    std::vector<std::string> libraries;
    bool configured = false;
};

// The local static is built on first use, so configure() can run from a namespace-scope
// initializer in another source file without depending on initialization order.
Config& config() {
    static Config c;
    return c;
}

std::mutex& outputMutex() {
    static std::mutex m;
    return m;
}

std::string& output() {
    static std::string s;
    return s;
}

// Everything the VM prints passes here (the "vfprintf" option): kept for the tests, and echoed to
// stderr so a failing run shows it.
jint JNICALL vmPrint(FILE* stream, const char* format, va_list args) {
    // Measuring uses up an argument list, so the first pass gets a copy and args stays usable for
    // the second.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return 0;
    // The extra char is for the terminator vsnprintf writes, and the resize below drops it: for
    // "abc", n is 3 and the buffer holds 4.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    std::fputs(text.c_str(), stderr);
    std::lock_guard<std::mutex> lock(outputMutex());
    output() += text;
    return n;
}

// Builds the JNI descriptor that GetStaticMethodID needs: a text and an int with the result "V"
// give "(Ljava/lang/String;I)V".
std::string signature(const std::vector<Jvm::Arg>& args, const char* result) {
    std::string sig = "(";
    for (const auto& a : args)
        sig += a.isText ? "Ljava/lang/String;" : "I";
    return sig + ")" + result;
}

// The arguments of a raw call; the Java strings made for them are deleted with the holder.
struct Values {
    JNIEnv* env;
    std::vector<jvalue> values;
    std::vector<jobject> strings;
    Values(JNIEnv* e, const std::vector<Jvm::Arg>& args) : env(e) {
        for (const auto& a : args) {
            jvalue v{};
            if (a.isText) {
                v.l = Jvm::newString(env, a.text);
                strings.push_back(v.l);
            } else {
                v.i = a.number;
            }
            values.push_back(v);
        }
        // The spare element keeps the array non-empty, so data() points at a real jvalue even for
        // a call without arguments.
        values.push_back(jvalue{});
    }
    // On a thread attached by native code no return to Java frees local references, so without
    // these deletes they would pile up over a test run.
    ~Values() {
        for (jobject s : strings)
            env->DeleteLocalRef(s);
    }
};

// Used while the VM starts: it writes to stderr and adds no test failure, leaving start() to
// answer false.
bool failOnStart(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();  // prints and clears
    std::fprintf(stderr, "Jvm: starting failed at %s\n", what);
    return true;
}

// Belongs right after a JNI call that can throw, because most JNI functions must not be called
// while an exception is pending.
bool failOnException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();  // prints and clears
    ADD_FAILURE() << "Java exception in " << what;
    return true;
}

}  // namespace

bool Jvm::configure(std::string classpath, std::vector<std::string> libraries) {
    config().classpath = std::move(classpath);
    config().libraries = std::move(libraries);
    config().configured = true;
    return true;
}

Jvm::Jvm() {
    start();
}

// The static is initialized once, so a start that failed is not tried again and later calls get
// the same object.
Jvm& Jvm::instance() {
    static Jvm jvm;
    return jvm;
}

bool Jvm::start() {
    if (!config().configured) {
        std::fprintf(stderr, "Jvm: configure() was not called\n");
        return false;
    }
    std::vector<std::string> texts = {
        "-Djava.class.path=" + config().classpath,
        "-Xcheck:jni",
        "-Xmx256m",
        "-Xrs",  // leave SIGINT, SIGTERM and SIGQUIT to the test runner
        "-XX:+UseSerialGC",
        "-XX:-UsePerfData",
        "-XX:TieredStopAtLevel=1",
        "-Djava.awt.headless=true",
    };
    // The options hold raw pointers into texts, so texts must stay alive and unchanged until the
    // VM has been created.
    std::vector<JavaVMOption> options;
    options.reserve(texts.size() + 1);
    for (auto& t : texts)
        options.push_back(JavaVMOption{t.data(), nullptr});
    options.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrint)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes the creation fail instead of being dropped silently, so
    // additions to the list above must suit the VM in use.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "Jvm: the VM did not start\n");
        // started() only tests vm_, so it has to be null after a failed creation.
        vm_ = nullptr;
        return false;
    }

    // The application class loader, for finding test classes from any thread.
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (failOnStart(env, "ClassLoader")) return false;
    jmethodID systemLoader =
        env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    if (failOnStart(env, "getSystemClassLoader")) return false;
    jobject loader = env->CallStaticObjectMethod(loaderClass, systemLoader);
    if (failOnStart(env, "getSystemClassLoader()")) return false;
    loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (failOnStart(env, "loadClass")) return false;
    // A local reference is valid on this thread only, so the loader is kept as a global one. The
    // method ID is not a reference and can be stored as it is.
    loader_ = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(loaderClass);

    // Comes after loader_ and loadClass_ are set, since findAppClass() calls through both.
    for (const auto& library : config().libraries) {
        std::u16string path(library.begin(), library.end());  // build paths are ASCII
        jclass cls = findAppClass(env, "orv/testing/NativeLoader");
        if (!cls) return false;
        jmethodID load = env->GetStaticMethodID(cls, "load", "(Ljava/lang/String;)V");
        if (failOnStart(env, "NativeLoader.load")) return false;
        jstring jpath = newString(env, path);
        env->CallStaticVoidMethod(cls, load, jpath);
        env->DeleteLocalRef(jpath);
        env->DeleteLocalRef(cls);
        if (failOnStart(env, library.c_str())) return false;
    }
    return true;
}

JNIEnv* Jvm::env() const {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    // A thread the VM already knows gets its existing environment, and only an unknown one is
    // attached. The pointer is valid on its own thread alone, so it must not be handed to another.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    return env;
}

std::string Jvm::takeOutput() {
    std::lock_guard<std::mutex> lock(outputMutex());
    std::string out;
    // The swap takes the text and empties the buffer under one lock, so no printed piece is
    // returned twice or lost between two takes.
    out.swap(output());
    return out;
}

std::vector<std::string> Jvm::warningsIn(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline counts too: in "a\nWARNING b" the second round runs from 2
        // to 11, the size of the text.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.find("WARNING") != std::string::npos || line.find("FATAL") != std::string::npos) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// ClassLoader.loadClass wants dots where JNI names have slashes, so "orv/testing/NativeLoader" is
// looked up as "orv.testing.NativeLoader". The result is a local reference that the caller
// deletes; null means the failure is already recorded.
jclass Jvm::findAppClass(JNIEnv* env, const char* cls) {
    std::u16string dotted;
    for (const char* p = cls; *p; ++p)
        dotted.push_back(*p == '/' ? u'.' : static_cast<char16_t>(*p));
    jstring name = newString(env, dotted);
    auto found = static_cast<jclass>(env->CallObjectMethod(loader_, loadClass_, name));
    env->DeleteLocalRef(name);
    if (failOnException(env, cls)) return nullptr;
    return found;
}

jmethodID Jvm::lookup(JNIEnv* env, jclass cls, const char* method, const std::string& sig) {
    jmethodID id = env->GetStaticMethodID(cls, method, sig.c_str());
    if (failOnException(env, method)) return nullptr;
    return id;
}

// Each failure on the way is recorded and gives an empty text, so the result alone does not tell
// an error from a null or empty Java string.
std::u16string Jvm::callText(const char* cls, const char* method, const std::vector<Arg>& args) {
    JNIEnv* e = env();
    if (!e) {
        ADD_FAILURE() << "no VM";
        return {};
    }
    jclass c = findAppClass(e, cls);
    if (!c) return {};
    std::u16string result;
    if (jmethodID m = lookup(e, c, method, signature(args, "Ljava/lang/String;"))) {
        Values values(e, args);
        auto text = static_cast<jstring>(e->CallStaticObjectMethodA(c, m, values.values.data()));
        // The exception check comes first: it has to run even when text is null, and readString()
        // must not call JNI with an exception pending.
        if (!failOnException(e, method) && text) result = readString(e, text);
        if (text) e->DeleteLocalRef(text);
    }
    e->DeleteLocalRef(c);
    return result;
}

void Jvm::callVoid(const char* cls, const char* method, const std::vector<Arg>& args) {
    JNIEnv* e = env();
    if (!e) {
        ADD_FAILURE() << "no VM";
        return;
    }
    jclass c = findAppClass(e, cls);
    if (!c) return;
    if (jmethodID m = lookup(e, c, method, signature(args, "V"))) {
        Values values(e, args);
        e->CallStaticVoidMethodA(c, m, values.values.data());
        failOnException(e, method);
    }
    e->DeleteLocalRef(c);
}

int Jvm::callInt(const char* cls, const char* method, const std::vector<Arg>& args) {
    JNIEnv* e = env();
    if (!e) {
        ADD_FAILURE() << "no VM";
        return 0;
    }
    jclass c = findAppClass(e, cls);
    if (!c) return 0;
    int result = 0;
    if (jmethodID m = lookup(e, c, method, signature(args, "I"))) {
        Values values(e, args);
        result = e->CallStaticIntMethodA(c, m, values.values.data());
        // The value returned by a call that threw means nothing, so the caller gets a fixed 0.
        if (failOnException(e, method)) result = 0;
    }
    e->DeleteLocalRef(c);
    return result;
}

jstring Jvm::newString(JNIEnv* env, std::u16string_view text) {
    // jchar and char16_t are both 16-bit units, so the text passes unconverted. The length is
    // given, so the view needs no terminator.
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

std::u16string Jvm::readString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize n = env->GetStringLength(text);
    std::u16string out(static_cast<size_t>(n), u'\0');
    // Copies into the string's own buffer, so no pinned characters have to be released afterwards.
    env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(out.data()));
    return out;
}

void expectVmStartedCleanly() {
    // ASSERT_TRUE returns from this function only, but its fatal failure makes googletest skip the
    // test body when this runs in SetUp().
    ASSERT_TRUE(Jvm::instance().started()) << "the Java VM did not start";
    // Whatever the VM printed before this test (its start, an earlier test's end) must be clean too.
    for (const auto& w : Jvm::warningsIn(Jvm::instance().takeOutput()))
        ADD_FAILURE() << "the VM warned: " << w;
}

void expectVmQuiet() {
    Jvm& vm = Jvm::instance();
    if (!vm.started()) return;
    JNIEnv* e = vm.env();
    if (e && e->ExceptionCheck()) {
        // This also clears the exception, which would otherwise stay pending on this thread into
        // the next test.
        e->ExceptionDescribe();
        ADD_FAILURE() << "a Java exception was left pending";
    }
    for (const auto& w : Jvm::warningsIn(vm.takeOutput()))
        ADD_FAILURE() << "the VM warned: " << w;
}

void JvmTest::SetUp() {
    expectVmStartedCleanly();
}

void JvmTest::TearDown() {
    expectVmQuiet();
}

void JvmEngineTest::SetUp() {
    EngineTest::SetUp();
    expectVmStartedCleanly();
}

void JvmEngineTest::TearDown() {
    // Tears down in the reverse order of SetUp(), so the VM is checked while the base fixture is
    // still up.
    expectVmQuiet();
    EngineTest::TearDown();
}

}  // namespace engine::test
