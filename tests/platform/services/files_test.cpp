/*
 * Checks how Files resolves names against a list of root directories and how it limits writes to
 * one writable directory. The tests work on the process-wide Files::instance(), so a path or
 * instance changed in one place is seen by the calls after it. Each fixture first lays out a small
 * tree, with one file outside both roots as the target that must stay out of reach. Results are
 * checked through return values and through the captured log, since a refused name and a missing
 * file both come back empty.
 */
#include "engine/services/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace {

using engine::Files;

class FilesTest : public ::testing::Test {
protected:
    // The file in roots.base() lies outside both roots, so a name that reaches it has escaped. The
    // tests rely on roots having pointed Files::instance() at its directories, as nothing here
    // sets a path before the first lookup.
    void SetUp() override {
        roots.writeResource("a.txt", "root a");
        roots.writeResource("dir/b.txt", "root b");
        roots.writeResource("dir/sub/c.txt", "root c");
        roots.writeWritable("saved.txt", "saved");
        roots.writeFile(roots.base() + "/outside.txt", "secret");
    }

    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
};

TEST_F(FilesTest, NamesResolveInsideTheRootsOnly) {
    const std::string res = roots.resourceDir();
    const std::string w = roots.writableDir();
    struct Case {
        std::string name;
        std::string expected;  // full path, or "" for not found
        bool rejected;         // logged as refused
    };
    // A name is refused as soon as its ".." steps climb above the root, even if it comes back.
    // "dir/sub/../../../res/a.txt" goes down two levels and up three, so it is rejected although
    // it ends at the existing a.txt. The NUL case passes length 10 so that the bytes after the
    // zero stay part of the name.
    const std::vector<Case> cases = {
        {"a.txt", res + "/a.txt", false},
        {"dir/b.txt", res + "/dir/b.txt", false},
        {"dir/./sub//c.txt", res + "/dir/sub/c.txt", false},
        {"dir/sub/../b.txt", res + "/dir/b.txt", false},  // ".." that stays inside is fine
        {"missing.txt", "", false},
        {"dir", "", false},  // directories are not files
        {"", "", false},
        {"../outside.txt", "", true},
        {"dir/../../outside.txt", "", true},
        {"dir/sub/../../../res/a.txt", "", true},
        {res + "/dir/b.txt", res + "/dir/b.txt", false},  // absolute inside a root
        {w + "/saved.txt", w + "/saved.txt", false},      // absolute inside the writable directory
        {res + "/../outside.txt", "", true},
        {roots.base() + "/outside.txt", "", true},
        {"/etc/passwd", "", true},
        {std::string("a.txt\0.png", 10), "", true},
    };
    for (const Case& c : cases) {
        // Without clearing, a rejection logged for an earlier name would count for this one.
        logs.clear();
        Files& files = Files::instance();
        EXPECT_EQ(files.fullPath(c.name), c.expected) << c.name;
        EXPECT_EQ(files.exists(c.name), !c.expected.empty()) << c.name;
        // An empty text stands for "not found" here only because the files the table expects to
        // find all have content.
        EXPECT_EQ(files.readText(c.name).empty(), c.expected.empty()) << c.name;
        EXPECT_EQ(logs.contains("Files: rejected", "engine"), c.rejected) << c.name;
    }
}

TEST_F(FilesTest, SearchPathsAreTriedInOrderWithoutCaching) {
    const std::string second = roots.base() + "/second";
    roots.writeFile(second + "/a.txt", "second a");
    roots.writeFile(second + "/only.txt", "only in second");
    Files& files = Files::instance();
    // Added without the second argument, the new root goes behind the resource directory, so it
    // answers only for names the first root lacks.
    files.addSearchPath(second);
    EXPECT_EQ(files.readText("a.txt"), "root a");
    EXPECT_EQ(files.readText("only.txt"), "only in second");

    files.addSearchPath(second, true);  // already there: not added twice
    // The two entries are the resource directory and second; the writable directory is not part of
    // the search list.
    EXPECT_EQ(files.searchPaths().size(), 2u);
    // Replaces the whole list, which turns the order round: a.txt exists in both roots and now
    // comes from second.
    files.setSearchPaths({second, roots.resourceDir()});
    EXPECT_EQ(files.readText("a.txt"), "second a");

    // Nothing is cached: a removed file is gone and the next root answers.
    std::filesystem::remove(second + "/a.txt");
    EXPECT_EQ(files.readText("a.txt"), "root a");
    EXPECT_EQ(files.fullPath("a.txt"), roots.resourceDir() + "/a.txt");
}

TEST_F(FilesTest, WholeFileReadsAreBinarySafe) {
    std::vector<uint8_t> bytes;
    // Mixing in i >> 8 keeps the pattern from repeating every 256 bytes: i = 0 gives 0, while i =
    // 256 gives 7936 ^ 1, whose low byte is 1. A block read twice or out of place therefore shows
    // up in the comparison.
    for (int i = 0; i < 70000; ++i)
        bytes.push_back(static_cast<uint8_t>((i * 31) ^ (i >> 8)));
    bytes[0] = 0;
    // The data directory does not have to exist before the write. An assertion is used because the
    // reads below need the file.
    ASSERT_TRUE(Files::instance().writeBytes("data/level.bin", bytes));
    // Written into the writable directory and readable by its full path.
    const std::string path = roots.writablePath("data/level.bin");
    EXPECT_EQ(Files::instance().readBytes(path), bytes);
    const std::string text = Files::instance().readText(path);
    // The size must be the full 70000 although the first byte is zero, so the text must not be cut
    // at a NUL.
    EXPECT_EQ(text.size(), bytes.size());
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(Files::instance().readBytes("nothing.bin"), std::vector<uint8_t>{});
}

TEST_F(FilesTest, WritesTakeRelativeNamesInsideTheWritableDirectory) {
    Files& files = Files::instance();
    EXPECT_TRUE(files.writeText("shots/one.png", "png"));
    EXPECT_EQ(roots.readFile(roots.writablePath("shots/one.png")), "png");
    EXPECT_TRUE(files.writeText("shots/one.png", "again"));  // replaced whole
    EXPECT_EQ(roots.readFile(roots.writablePath("shots/one.png")), "again");
    EXPECT_EQ(files.writablePath("shots/one.png"), roots.writablePath("shots/one.png"));

    // A write name must be relative, stay inside the writable directory and name a file. Unlike
    // reads, an absolute path is refused even when it points into that directory, and the empty
    // name is logged as rejected rather than passed over.
    for (const std::string& bad :
         {std::string("../escape.txt"), std::string("a/../../escape.txt"), roots.writablePath("abs.txt"),
          std::string(""), std::string("dir/"), std::string("nul\0.txt", 8)}) {
        logs.clear();
        EXPECT_FALSE(files.writeText(bad, "x")) << bad;
        EXPECT_TRUE(logs.contains("Files: rejected the write name", "engine")) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(roots.base() + "/escape.txt"));

    // Done last because writes fail from here on. The name is valid, so the failure must come from
    // the missing directory, which has its own log message.
    files.setWritableDir("");
    EXPECT_FALSE(files.writeText("x.txt", "x"));
    EXPECT_TRUE(logs.contains("no writable directory", "engine"));
}

// A delegate in the way the game's file access hook is one: it overrides only the reads.
class UpperCaseFiles : public Files {
public:
    explicit UpperCaseFiles(bool initOk) : initOk_(initOk) {}
    // Lets a test choose whether Files::replace accepts this object.
    bool init() override { return initOk_; }
    std::string readText(const std::string& name) override {
        // The qualified call runs the base lookup; an unqualified one would call this override
        // again without end.
        std::string text = Files::readText(name);
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values other than EOF, which a plain char can hold.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

private:
    bool initOk_;
};

TEST_F(FilesTest, AReplacedInstanceKeepsThePathsAndOverridesReads) {
    const std::string second = roots.base() + "/second";
    Files::instance().addSearchPath(second);
    // Copied by value, so the list can still be compared after the instance it came from has been
    // replaced.
    const std::vector<std::string> paths = Files::instance().searchPaths();

    ASSERT_TRUE(Files::replace(std::make_unique<UpperCaseFiles>(true)));
    Files& files = Files::instance();
    EXPECT_NE(dynamic_cast<UpperCaseFiles*>(&files), nullptr);
    // The new object was given no paths, so the equal list shows that replace carries them over,
    // along with the writable directory.
    EXPECT_EQ(files.searchPaths(), paths);
    EXPECT_EQ(files.writableDir(), roots.writableDir());
    EXPECT_EQ(files.readText("dir/b.txt"), "ROOT B");
    // The base's byte read stays the plain file.
    const std::vector<uint8_t> bytes = files.readBytes("dir/b.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "root b");

    // A replacement whose init fails leaves the current instance.
    EXPECT_FALSE(Files::replace(std::make_unique<UpperCaseFiles>(false)));
    // Comparing addresses shows that the same object is still in place, not merely an equal one.
    EXPECT_EQ(&Files::instance(), &files);
    EXPECT_TRUE(logs.contains("failed to initialise", "engine"));
    EXPECT_FALSE(Files::replace(nullptr));

    // Back to a plain instance with the same roots for the fixture's teardown.
    std::unique_ptr<Files> plain = std::make_unique<Files>();
    // The instance outlives this test, so the upper-casing one must not stay behind. Later checks
    // fetch Files::instance() again instead of using the files reference, which names the replaced
    // object.
    ASSERT_TRUE(Files::replace(std::move(plain)));
    EXPECT_EQ(Files::instance().readText("dir/b.txt"), "root b");
}

TEST_F(FilesTest, RelativeSearchPathsAreMadeAbsolute) {
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(roots.base());
    Files& files = Files::instance();
    files.setSearchPaths({"res/dir", "./res"});
    // The working directory is restored before the checks, so the paths must have been made
    // absolute when they were set. It is also process-wide and would affect later tests.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(files.searchPaths(),
              (std::vector<std::string>{roots.resourceDir() + "/dir", roots.resourceDir()}));
    // The first root is res/dir, so "sub/c.txt" is found there as res/dir/sub/c.txt; the second
    // root has no sub directory of its own.
    EXPECT_EQ(files.fullPath("sub/c.txt"), roots.resourceDir() + "/dir/sub/c.txt");
}

}  // namespace
