// The Java VM of a test binary: one per process, started on first use with -Xcheck:jni on the class
// path the binary was configured with, then kept until the process ends (a VM cannot be restarted).
//
//   // once, at namespace scope in the test binary:
//   const bool kJvmConfigured = engine::test::Jvm::configure(TEST_CLASSPATH, {TEST_LIBRARY});
//
//   class MyTest : public engine::test::JvmTest {};
//   TEST_F(MyTest, Calls) { ...; EXPECT_EQ(jvm().callText("orv/probe/JniProbe", "last"), u"x"); }
//
// The libraries are loaded by Java code (System.load in orv.testing.NativeLoader), so the VM runs
// their JNI_OnLoad and binds their natives by name. Everything the VM prints goes through a hook that
// keeps it, so tests can insist that -Xcheck:jni printed no warning. The helpers here use raw JNI on
// purpose: they check the project's JNI code without relying on it.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/harness.h"

namespace engine::test {

class Jvm {
public:
    // Sets the class path and the libraries to load; call before the first instance(). Answers true.
    static bool configure(std::string classpath, std::vector<std::string> libraries);

    // The process's VM, started (and the libraries loaded) on first use. A VM that cannot start fails
    // the calling test fatally on every use; check started().
    static Jvm& instance();
    bool started() const { return vm_ != nullptr; }

    JavaVM* vm() const { return vm_; }
    // The calling thread's environment (attaching the thread if needed; such threads stay attached).
    JNIEnv* env() const;

    // Everything the VM printed since the last take, and the lines of it that are warnings.
    std::string takeOutput();
    static std::vector<std::string> warningsIn(const std::string& output);

    // An argument of a raw call: a Java int or a Java String.
    struct Arg {
        Arg(int v) : isText(false), number(v) {}
        Arg(std::u16string v) : isText(true), text(std::move(v)) {}
        Arg(const char16_t* v) : isText(true), text(v) {}
        bool isText;
        int number = 0;
        std::u16string text;
    };

    // Raw calls for checks: a static method of the given arguments returning a String ("" for null),
    // nothing, or an int. A Java exception fails the test (and is cleared).
    std::u16string callText(const char* cls, const char* method, const std::vector<Arg>& args = {});
    void callVoid(const char* cls, const char* method, const std::vector<Arg>& args = {});
    int callInt(const char* cls, const char* method, const std::vector<Arg>& args = {});

    // A Java string from UTF-16 and back, without any project code.
    static jstring newString(JNIEnv* env, std::u16string_view text);
    static std::u16string readString(JNIEnv* env, jstring text);

private:
    Jvm();
    bool start();
    jclass findAppClass(JNIEnv* env, const char* cls);
    jmethodID lookup(JNIEnv* env, jclass cls, const char* method, const std::string& sig);

    JavaVM* vm_ = nullptr;
    jobject loader_ = nullptr;  // the application class loader (global reference)
    jmethodID loadClass_ = nullptr;
};

// Base fixture of tests that use the VM: starts it, and fails the test when the VM printed a warning
// (before or during the test) or a Java exception is left pending.
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Jvm& jvm() { return Jvm::instance(); }
    JNIEnv* env() { return Jvm::instance().env(); }
};

// The same with an engine context per test (EngineTest): for reports that run on the main loop.
class JvmEngineTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    Jvm& jvm() { return Jvm::instance(); }
    JNIEnv* env() { return Jvm::instance().env(); }
};

// The checks both fixtures make, for fixtures of their own.
void expectVmStartedCleanly();
void expectVmQuiet();

}  // namespace engine::test
