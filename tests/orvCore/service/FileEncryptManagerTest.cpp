// The file-access hook: reads prefer a ".meta" companion, which names two pieces that reassemble
// the file; nesting, cycles, unsafe names and missing pieces fail the read quietly.
#include "orvCore/component/service/FileEncryptManager.h"

#include <gtest/gtest.h>

#include "companion_writer.h"
#include "engine/services/files.h"
#include "orvCore/component/service/FileUtilsExtendAndroid.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Members are built before the constructor body and destroyed after the destructor body. The hook
// is therefore installed over the temporary roots, and a plain instance is back in place before
// those roots go.
class FileHookTest : public ::testing::Test {
protected:
    // Dropping the manager first makes active() start from a fresh instance, whatever an earlier
    // test left behind.
    FileHookTest() {
        cc::FileEncryptManager::destroyInstance();
        cc::FileEncryptManager::getInstance()->active();
    }
    ~FileHookTest() override {
        // Back to a plain instance with the same roots; the roots are put back after this.
        engine::Files& hooked = engine::Files::instance();
        auto plain = std::make_unique<engine::Files>();
        // The paths are copied before install(), because the hooked reference names the very
        // instance that install() replaces.
        plain->setSearchPaths(hooked.searchPaths());
        plain->setWritableDir(hooked.writableDir());
        engine::Files::install(std::move(plain));
        cc::FileEncryptManager::destroyInstance();
    }

    // ASSERT_TRUE returns only from this helper, so after a failed write the test is marked failed
    // but its remaining lines still run.
    void files(const std::string& lines) {
        std::string error;
        ASSERT_TRUE(companion_writer::writeFromLines(lines, roots.resourceDir(), error)) << error;
    }
    std::string read(const std::string& name) { return engine::Files::instance().readText(name); }
    Bytes readBytes(const std::string& name) { return engine::Files::instance().readBytes(name); }

    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
};

TEST_F(FileHookTest, TheHookIsInstalledOnceAndKeepsTheRoots) {
    auto* hook = dynamic_cast<cc::FileUtilsExtendAndroid*>(&engine::Files::instance());
    ASSERT_NE(hook, nullptr);
    EXPECT_TRUE(cc::FileEncryptManager::getInstance()->isActive());
    // A second activation must not wrap or replace the hook; the address compared below shows that
    // the same object stays installed.
    cc::FileEncryptManager::getInstance()->active();
    EXPECT_EQ(&engine::Files::instance(), hook);
    files("file plain.txt as it is");
    EXPECT_EQ(read("plain.txt"), "as it is");
    EXPECT_EQ(read("missing.txt"), "");
}

TEST_F(FileHookTest, TheCompanionWinsOverThePlainFile) {
    // The split line cuts the text after 5 characters and masks the first 3 of them with 0x1234,
    // so parts/x.1 stands for {"pac and parts/x.2 holds the rest.
    files(
        "file x.json {\"plain\":true}\n"
        "split x.json 5 0x1234 3 parts/x.1 parts/x.2 {\"packed\":true}\n");
    EXPECT_EQ(read("x.json"), "{\"packed\":true}");
    const std::string expected = "{\"packed\":true}";
    EXPECT_EQ(readBytes("x.json"), Bytes(expected.begin(), expected.end()));
    // The first piece really is masked on disk.
    EXPECT_NE(engine::test::TempRoots::readFile(roots.resourcePath("parts/x.1")), "{\"pac");
}

TEST_F(FileHookTest, MaskLengthsBelowOneAndBeyondThePiece) {
    struct Case {
        const char* lines;
        const char* expected;
    } cases[] = {
        {"file a1 ab\nfile a2 cd\nmeta m.meta 0x41 0 a1 a2", "abcd"},
        {"file a1 ab\nfile a2 cd\nmeta m.meta 0x41 -3 a1 a2", "abcd"},
        // 0x20 flips the case of letters; only the two bytes that exist are unmasked.
        {"file a1 ab\nfile a2 cd\nmeta m.meta 0x7720 100 a1 a2", "ABcd"},
        {"file a1 ab\nfile a2 \nmeta m.meta 0x20 1 a1 a2", "Ab"},
    };
    // There is no plain file m, so the text can come only from the companion. Lengths of 0 and -3
    // unmask nothing. With 0x7720 and length 100, both bytes of a1 are XORed with the low byte
    // 0x20, giving AB, and the count does not run on into a2, so cd stays as it is.
    for (const auto& c : cases) {
        files(c.lines);
        EXPECT_EQ(read("m"), c.expected) << c.lines;
    }
}

// Reading outer first rebuilds inner from mi and ddle, then appends the tail. A piece is thus read
// by the same rules as a file asked for by name.
TEST_F(FileHookTest, PiecesMayHaveCompanionsOfTheirOwn) {
    files(
        "split inner 2 0x11 2 i1 i2 middle\n"
        "file tail !\n"
        "meta outer.meta 0 0 inner tail\n");
    EXPECT_EQ(read("outer"), "middle!");
}

TEST_F(FileHookTest, NestingStopsAtFourCompanions) {
    files(
        "file leaf x\nfile empty \n"
        "meta d1.meta 0 0 leaf empty\n"
        "meta d2.meta 0 0 d1 empty\n"
        "meta d3.meta 0 0 d2 empty\n"
        "meta d4.meta 0 0 d3 empty\n"
        "meta d5.meta 0 0 d4 empty\n");
    // Reading d4 passes through the companions of d4, d3, d2 and d1, which is the limit of four.
    // Starting at d5 needs a fifth, and that failure deep down empties the whole result instead of
    // dropping one piece.
    EXPECT_EQ(read("d4"), "x");
    EXPECT_EQ(read("d5"), "");
    EXPECT_TRUE(logs.contains("nests deeper"));
}

// The cycle of ping closes through the second piece of pong, after b has been read, so both pieces
// need the check. The log text tells a cycle apart from the depth limit, which would also end the
// recursion.
TEST_F(FileHookTest, CyclesFailTheRead) {
    files(
        "file b \n"
        "meta self.meta 0 0 self b\n"
        "meta ping.meta 0 0 pong b\n"
        "meta pong.meta 0 0 b ping\n");
    EXPECT_EQ(read("self"), "");
    EXPECT_EQ(read("ping"), "");
    EXPECT_TRUE(logs.contains("refers back"));
}

// The secret file really exists, so an empty result comes from the refusal and not from a missing
// file. Even sub/../ok is refused, though it would resolve to a file inside the root: the name is
// judged as written. The blank case puts its bad name second, behind a good first piece.
TEST_F(FileHookTest, PieceNamesMayNotEscapeTheResourceRoot) {
    engine::test::TempRoots::writeFile(roots.base() + "/secret", "secret");
    const std::string absolute = roots.base() + "/secret";
    files(
        "file ok fine\n"
        "meta up.meta 0 0 ../secret ok\n"
        "meta inner.meta 0 0 sub/../../secret ok\n"
        "meta dotted.meta 0 0 sub/../ok ok\n"
        "meta abs.meta 0 0 " +
        absolute +
        " ok\n"
        "meta blank.meta 0 0 ok \\x00\n");
    for (const char* name : {"up", "inner", "dotted", "abs", "blank"}) {
        logs.clear();
        EXPECT_EQ(read(name), "") << name;
        EXPECT_EQ(logs.lines().size(), 1u) << name;
        EXPECT_TRUE(logs.contains("unsafe piece")) << name;
    }
}

// In m the first piece is readable, yet its text must not be returned alone; in n the missing
// piece comes first. Either order gives an empty result and a single log line.
TEST_F(FileHookTest, AMissingPieceFailsTheWholeReadWithOneLine) {
    files("file there yes\nmeta m.meta 0 0 there gone\nmeta n.meta 0 0 gone there\n");
    for (const char* name : {"m", "n"}) {
        logs.clear();
        EXPECT_EQ(read(name), "") << name;
        EXPECT_EQ(logs.lines().size(), 1u) << name;
        EXPECT_TRUE(logs.contains("piece gone is missing")) << name;
    }
}

TEST_F(FileHookTest, MalformedCompanionsFailQuietly) {
    const char* companions[] = {
        "raw m.meta",                          // empty
        "raw m.meta 12",                       // truncated in the mask
        "raw m.meta 12 34 02 00 05 00 5a 3b",  // a name longer than what is left
        "raw m.meta 12 34 02 80 00 00 5a",     // a negative name length
        "raw m.meta 00 00 00 00 01 00 00 61",  // the second name is missing
    };
    files("file a A\n");
    for (const char* lines : companions) {
        files(lines);
        // The log is cleared for each companion so that a message from the previous one cannot
        // satisfy the check. The message matters because a file that is simply absent also reads
        // as empty text.
        logs.clear();
        EXPECT_EQ(read("m"), "") << lines;
        EXPECT_TRUE(logs.contains("malformed")) << lines;
    }
}

// Both numbers are signed and come back unchanged; parsing does not clamp a negative mask length,
// which the read then treats as nothing to unmask.
TEST(CompanionParse, FieldsInOrder) {
    const auto record =
        cc::FileEncryptManager::parseCompanion(companion_writer::companion(-2, -7, "one", "two", 0x33));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->maskValue, -2);
    EXPECT_EQ(record->maskLength, -7);
    EXPECT_EQ(record->piece1, "one");
    EXPECT_EQ(record->piece2, "two");
}

// Two dots are refused only as a whole path component, so ..a/b.. and a/.../b pass while a/.. does
// not. Empty names and names starting with a slash are refused too.
TEST(CompanionParse, SafePieceNames) {
    for (const char* ok : {"a", "dir/file.bin", "..a/b..", "a/.../b"})
        EXPECT_TRUE(cc::FileEncryptManager::isSafePieceName(ok)) << ok;
    for (const char* bad : {"", "/etc/passwd", "..", "../x", "a/../b", "a/.."}) {
        EXPECT_FALSE(cc::FileEncryptManager::isSafePieceName(bad)) << bad;
    }
    // The explicit length of 3 keeps the zero byte in the string; built from the literal alone it
    // would end at a, which is an accepted name.
    EXPECT_FALSE(cc::FileEncryptManager::isSafePieceName(std::string("a\0b", 3)));
}

}  // namespace
