// The JNI helpers against a real VM (-Xcheck:jni) on the probe class orv.probe.JniProbe.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "engine/core/queue.h"
#include "engine/jni/jni.h"
#include "jni_probe.h"
#include "testing/jvm.h"
#include "testing/log_capture.h"

namespace {

// Initialised at namespace scope so that the class path and the native library are set before a
// test starts the VM.
const bool kJvmConfigured = engine::test::Jvm::configure(TEST_CLASSPATH, {TEST_LIBRARY});

constexpr const char* kProbe = "orv/probe/JniProbe";
constexpr const char* kTextToText = "(Ljava/lang/String;)Ljava/lang/String;";

using engine::jni::callStatic;

// Gives each test a running VM and an empty call record. expectNothingPending is for use after
// helper calls, since a Java exception left pending would disturb the next JNI call on the thread.
class JniHelpers : public engine::test::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // VM.
        ASSERT_NE(engine::jni::vm(), nullptr) << "JNI_OnLoad did not run";
        // The result is dropped on purpose: reading the record empties it, so later checks see
        // only the calls of their own test.
        jvm().callText(kProbe, "takeCalls");
    }
    void expectNothingPending() { EXPECT_FALSE(engine::jni::env()->ExceptionCheck()); }
};

TEST_F(JniHelpers, LoadingTheLibraryCapturedTheVm) {
    EXPECT_EQ(engine::jni::vm(), jvm().vm());
    EXPECT_EQ(engine::jni::env(), jvm().env());
}

TEST_F(JniHelpers, EveryReturnKindComesBackConverted) {
    // The void form takes no fallback and returns whether the call went through.
    EXPECT_TRUE(callStatic<void>(kProbe, "touch", "(I)V", 5));
    EXPECT_EQ(jvm().callText(kProbe, "takeCalls"), u"touch 5");
    // Fallbacks differ from the answers, so a fallback cannot pass for an answer.
    EXPECT_FALSE(callStatic(true, kProbe, "not", "(Z)Z", true));
    EXPECT_TRUE(callStatic(false, kProbe, "not", "(Z)Z", false));
    EXPECT_EQ(callStatic(0, kProbe, "twice", "(I)I", -21), -42);
    // 2^40 does not fit in 32 bits, so a value narrowed to int on either crossing would come back
    // wrong.
    EXPECT_EQ(callStatic(int64_t{0}, kProbe, "plusOne", "(J)J", int64_t{1} << 40), (int64_t{1} << 40) + 1);
    // long long and int64_t can be distinct C++ types of the same width; both have to map to a
    // Java long.
    EXPECT_EQ(callStatic(0LL, kProbe, "plusOne", "(J)J", 41LL), 42LL);
    EXPECT_EQ(callStatic(0.0, kProbe, "half", "(D)D", 5.0), 2.5);
    EXPECT_EQ(callStatic(std::string("fallback"), kProbe, "echo", kTextToText, "text"), "text");
    EXPECT_EQ(callStatic(std::string("fallback"), kProbe, "echo", kTextToText, std::string("owned")),
              "owned");
    // Every argument has a different kind, so a swapped or misread one changes the text. 2^33 is
    // 8589934592, and 1.5 and 0.25 are exact in binary, so they print without rounding.
    EXPECT_EQ(
        callStatic(std::string("fallback"), kProbe, "mixed", "(IJDZLjava/lang/String;F)Ljava/lang/String;", 7,
                   int64_t{1} << 33, 1.5, true, "s", 0.25f),
        "7|8589934592|1.5|true|s|0.25");
    expectNothingPending();
}

TEST_F(JniHelpers, NullStringsReadAsEmpty) {
    // A null result is a successful call, so it reads as an empty string and not as the fallback.
    EXPECT_EQ(callStatic(std::string("fallback"), kProbe, "nothing", "()Ljava/lang/String;"), "");
    EXPECT_EQ(
        callStatic(std::string("fallback"), kProbe, "echo", kTextToText, static_cast<const char*>(nullptr)),
        "");
}

TEST_F(JniHelpers, FailuresAnswerTheFallbackWithNothingPending) {
    engine::test::LogCapture logs;
    struct Case {
        const char* what;
        std::function<int()> call;  // answers -1 on failure
        const char* logged;         // a fragment of the engine's log line
    } cases[] = {
        {"missing class", [] { return callStatic(-1, "orv/probe/Missing", "twice", "(I)I", 3); },
         "orv/probe/Missing"},
        {"missing method", [] { return callStatic(-1, kProbe, "thrice", "(I)I", 3); }, "thrice (I)I"},
        {"other signature", [] { return callStatic(-1, kProbe, "twice", "(Ljava/lang/String;)I", "x"); },
         "twice (Ljava/lang/String;)I"},
        {"throwing method", [] { return callStatic(-1, kProbe, "throwsInt", "()I"); },
         "java.lang.IllegalStateException"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the expected fragment has to come from this call and not from
        // an earlier one.
        logs.clear();
        EXPECT_EQ(c.call(), -1) << c.what;
        expectNothingPending();
        EXPECT_TRUE(logs.contains(c.logged, "engine")) << c.what;
    }

    logs.clear();
    // With no fallback to return, the void form reports a Java exception as false.
    EXPECT_FALSE(callStatic<void>(kProbe, "throwsVoid", "()V"));
    EXPECT_EQ(callStatic(std::string("fallback"), kProbe, "throwsString", "()Ljava/lang/String;"),
              "fallback");
    expectNothingPending();
    EXPECT_TRUE(logs.contains("orv/probe/JniProbe.throwsString ()Ljava/lang/String;", "engine"));
}

TEST_F(JniHelpers, AnExceptionLeftPendingByOthersIsClearedBeforeTheCall) {
    JNIEnv* e = engine::jni::env();
    engine::jni::LocalRef<jclass> error(e, e->FindClass("java/lang/IllegalStateException"));
    // JNI allows only a few functions while an exception is pending, and -Xcheck:jni reports
    // others. The helper therefore has to clear it before looking anything up, and the call then
    // answers 8 instead of the fallback 0.
    e->ThrowNew(error.get(), "left behind");
    EXPECT_EQ(callStatic(0, kProbe, "twice", "(I)I", 4), 8);
    expectNothingPending();
}

TEST_F(JniHelpers, ASignatureThatDoesNotFitTheArgumentsIsNotCalled) {
    engine::test::LogCapture logs;
    // The first call has a wrong argument kind, text for I; the second a wrong result kind, an int
    // fallback for J. Passing either on would make the VM misread the values, so the mismatch is
    // found beforehand, and the empty record shows touch was never entered.
    EXPECT_FALSE(callStatic<void>(kProbe, "touch", "(I)V", "not an int"));
    EXPECT_EQ(callStatic(0, kProbe, "twice", "(I)J", 4), 0);
    EXPECT_EQ(jvm().callText(kProbe, "takeCalls"), u"");
    EXPECT_TRUE(logs.contains("does not fit", "engine"));
}

TEST_F(JniHelpers, StringsCrossAsUtf16) {
    // The Java side answers with the UTF-16 units it received, as hex text. JNI's own NewStringUTF
    // expects modified UTF-8, which has no four-byte sequences, and ends at a zero byte, so the
    // U+1F600 and embedded-zero rows need a conversion through UTF-16.
    struct Case {
        std::string utf8;
        std::u16string units;  // as Java sees them
    } cases[] = {
        {"plain", u"0070 006c 0061 0069 006e"},
        {"h\xC3\xA9", u"0068 00e9"},
        {"\xE4\xB8\xAD", u"4e2d"},
        {std::string("a\0b", 3), u"0061 0000 0062"},
        {"\xF0\x9F\x98\x80", u"d83d de00"},
        {"a\xFF"
         "b",
         u"0061 fffd 0062"},
        {"\xC0\xAF", u"fffd fffd"},
        {"\xE2\x82", u"fffd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::test::Jvm::readString(env(), nullptr), u"");
        const std::string units = callStatic(std::string(), kProbe, "units", kTextToText, c.utf8);
        // units holds only ASCII hex digits and spaces, so narrowing it character by character
        // loses nothing.
        EXPECT_EQ(units, std::string(c.units.begin(), c.units.end())) << testing::PrintToString(c.utf8);
    }
    // Well-formed text comes back byte for byte.
    for (const auto& c : cases) {
        // Bytes replaced by U+FFFD cannot be recovered, so those rows have no round trip to check.
        if (c.units.find(u"fffd") != std::u16string::npos) continue;
        EXPECT_EQ(callStatic(std::string(), kProbe, "echo", kTextToText, c.utf8), c.utf8);
    }
    // Java text that is not well-formed UTF-16 reads with U+FFFD for each lone surrogate.
    EXPECT_EQ(callStatic(std::string(), kProbe, "fromUnits", kTextToText, "d83d de00 0000 0041"),
              std::string("\xF0\x9F\x98\x80\0A", 6));
    // d800 is followed by a letter and dc00 has no high surrogate before it, so each becomes its
    // own U+FFFD around the A.
    EXPECT_EQ(callStatic(std::string(), kProbe, "fromUnits", kTextToText, "d800 0041 dc00"),
              "\xEF\xBF\xBD"
              "A\xEF\xBF\xBD");
    expectNothingPending();
}

TEST_F(JniHelpers, ToJavaAndToUtf8ReleaseWhatTheyMake) {
    JNIEnv* e = engine::jni::env();
    // Many conversions on a thread with no Java frame: leaked local references would make
    // -Xcheck:jni warn about the frame's capacity (checked in TearDown).
    for (int i = 0; i < 200; ++i) {
        engine::jni::LocalRef<jstring> s = engine::jni::toJava(e, "\xF0\x9F\x98\x80 text");
        ASSERT_TRUE(s);
        EXPECT_EQ(engine::jni::toUtf8(e, s.get()), "\xF0\x9F\x98\x80 text");
        EXPECT_EQ(callStatic(std::string(), kProbe, "echo", kTextToText, "x"), "x");
        // The failing path is repeated too, since it also has to release whatever it took before
        // the lookup failed.
        EXPECT_EQ(callStatic(-1, kProbe, "missing", "()I"), -1);
    }
}

TEST_F(JniHelpers, GlobalRefsOutliveTheirLocalRefs) {
    JNIEnv* e = engine::jni::env();
    engine::jni::GlobalRef global;
    {
        engine::jni::LocalRef<jstring> local = engine::jni::toJava(e, "kept");
        global = engine::jni::GlobalRef(e, local.get());
    }
    // The local reference was released at the end of the block, so from here only the global one
    // keeps the string alive.
    ASSERT_TRUE(global);
    EXPECT_EQ(engine::jni::toUtf8(e, static_cast<jstring>(global.get())), "kept");
    global.reset();
    EXPECT_FALSE(global);
}

TEST_F(JniHelpers, NativeThreadsAreAttachedOnUseAndDetachedAtExit) {
    EXPECT_EQ(jvm().callInt(kProbe, "threadsNamed", {u"native"}), 0);
    std::string name;
    // Plain variables suffice: the worker writes them, and join orders those writes before the
    // reads below.
    int whileRunning = -1;
    bool found = false;
    std::thread worker([&] {
        // The first use of env on this thread attaches it to the VM. If that fails, the early
        // return leaves found false and whileRunning at -1, so the checks below fail without using
        // a null env.
        JNIEnv* e = engine::jni::env();
        if (!e) return;
        found = static_cast<bool>(engine::jni::findClass(e, kProbe));
        name = callStatic(std::string(), kProbe, "threadName", "()Ljava/lang/String;");
        whileRunning = callStatic(-1, kProbe, "threadsNamed", "(Ljava/lang/String;)I", "native");
    });
    worker.join();
    EXPECT_TRUE(found);
    EXPECT_EQ(name, "native");
    EXPECT_EQ(whileRunning, 1);
    // Detaching happens as the thread exits, so by the time join returns the VM no longer lists
    // it.
    EXPECT_EQ(jvm().callInt(kProbe, "threadsNamed", {u"native"}), 0);
}

TEST_F(JniHelpers, ExportsPostFromJavaThreadsAndRunInOrderOnTheMainThread) {
    // The queue and the list of deliveries outlive a single test, so leftovers would upset the
    // counts below.
    engine::MainQueue::shared().clear();
    jni_probe::delivered().clear();
    // Three Java threads, one after another, four posts each: the VM binds the native by its name.
    jvm().callVoid(kProbe, "postFromThreads", {1, 3, 4});
    EXPECT_TRUE(jni_probe::delivered().empty()) << "nothing runs inside post";
    EXPECT_EQ(engine::MainQueue::shared().pending(), 12u);
    // drain returns how many closures it ran, here 3 threads times 4 posts, and runs them on the
    // calling thread, which is why each delivery must carry this thread's id.
    EXPECT_EQ(engine::MainQueue::shared().drain(), 12u);
    ASSERT_EQ(jni_probe::delivered().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(jni_probe::delivered()[i].value, i + 1);
        EXPECT_EQ(jni_probe::delivered()[i].thread, std::this_thread::get_id());
    }
}

}  // namespace

namespace {

// Uses the engine's own loop where the test above drains by hand, and records the loop's phase and
// frame at the moment each value is delivered.
class JniOnTheMainLoop : public engine::test::JvmEngineTest {
protected:
    void SetUp() override {
        JvmEngineTest::SetUp();
        jni_probe::delivered().clear();
        jni_probe::onDelivery() = [this](int value) {
            phases.push_back({value, context().loop().phase(), context().loop().frameIndex()});
        };
    }
    void TearDown() override {
        // The observer captures this fixture but is stored in a static, so it is cleared before
        // the fixture goes away; a later delivery would otherwise call into a dead object.
        jni_probe::onDelivery() = nullptr;
        JvmEngineTest::TearDown();
    }
    struct Seen {
        int value;
        engine::Phase phase;
        uint64_t frame;
        bool operator==(const Seen&) const = default;
        friend void PrintTo(const Seen& s, std::ostream* os) {
            *os << s.value << " in phase " << static_cast<int>(s.phase) << " of frame " << s.frame;
        }
    };
    std::vector<Seen> phases;
};

TEST_F(JniOnTheMainLoop, PostsFromJavaThreadsRunInTheQueuePhaseOfTheNextFrameInOrder) {
    // This step completes frame 1, so the posts fall between frames and must wait for the queue
    // phase of frame 2.
    frames().step();
    jvm().callVoid(kProbe, "postFromThreads", {10, 2, 2});
    EXPECT_TRUE(phases.empty());
    frames().step();
    const auto q = engine::Phase::Queue;
    // Starting at 10, two threads with two posts each give 10 to 13, all in one frame.
    EXPECT_EQ(phases, (std::vector<Seen>{{10, q, 2}, {11, q, 2}, {12, q, 2}, {13, q, 2}}));
    frames().step();
    // A further frame must not deliver anything again.
    EXPECT_EQ(phases.size(), 4u);
}

}  // namespace
