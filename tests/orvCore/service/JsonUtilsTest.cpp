// The JSON layer: parse errors as readable text, typed reads that refuse wrong kinds, writes that
// append to arrays, member names as numbers, and self-serialising objects.
#include "orvCore/component/service/JsonUtils.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

namespace U = rapidjson::Utils;
using rapidjson::Document;
using rapidjson::Value;

TEST(JsonUtilsParse, ErrorTextNamesTheLineTheDescriptionAndTheLineText) {
    Document doc;
    EXPECT_TRUE(U::read(R"({"a": [1, 2]})", doc));
    EXPECT_FALSE(U::read("{\n  \"a\": 1,\n  \"b\" 2\n}", doc));
    // The text joins three parts with newlines: the line number counted from 1, the parser's
    // description and the faulty line with its indentation. Here the colon is missing after "b" on
    // the third line, hence 3.
    EXPECT_EQ(U::ERROR_TEXT, "行号：3\n描述：Missing a colon after a name of object member.\n  \"b\" 2");
    EXPECT_FALSE(U::read("", doc));
    EXPECT_EQ(U::ERROR_TEXT, "行号：1\n描述：The document is empty.\n");
    EXPECT_FALSE(U::read("[1,]", doc));  // strict grammar: no trailing commas
    // rfind with position 0 can match only at the start, so this compares the prefix and leaves
    // the wording of the description open.
    EXPECT_EQ(U::ERROR_TEXT.rfind("行号：1\n", 0), 0u);
}

TEST(JsonUtilsParse, KindOfAText) {
    // 3 and 4 are RapidJSON's kObjectType and kArrayType. A valid number answers 0 just as the
    // broken text does, so 0 alone does not mean a parse error.
    EXPECT_EQ(U::type("{}"), 3);
    EXPECT_EQ(U::type("[1]"), 4);
    EXPECT_EQ(U::type("12"), 0);
    EXPECT_EQ(U::type("{"), 0);
}

TEST(JsonUtilsRead, KindsMustMatch) {
    Document doc;
    ASSERT_TRUE(
        U::read(R"({"i":2,"r":2.0,"big":4294967296,"neg":-1,"s":"x\u0000y","b":true,"huge":1e39})", doc));
    // The preset value shows that a refused read leaves its target alone; callers can keep a
    // default there.
    double d = -1;
    EXPECT_FALSE(U::read(doc["i"], d));  // an integer is no real
    EXPECT_EQ(d, -1);
    EXPECT_TRUE(U::read(doc["r"], d));
    EXPECT_EQ(d, 2.0);
    int32_t i = -1;
    EXPECT_FALSE(U::read(doc["r"], i));  // a real is no integer
    EXPECT_FALSE(U::read(doc["big"], i));
    EXPECT_EQ(i, -1);
    EXPECT_TRUE(U::read(doc["i"], i));
    EXPECT_EQ(i, 2);
    uint32_t u = 7;
    // A plain cast of -1 would give 4294967295, so the sign has to be checked before the
    // conversion.
    EXPECT_FALSE(U::read(doc["neg"], u));
    EXPECT_EQ(u, 7u);
    int64_t l = 0;
    EXPECT_TRUE(U::read(doc["big"], l));
    EXPECT_EQ(l, 4294967296LL);
    float f = 0;
    EXPECT_FALSE(U::read(doc["huge"], f));
    EXPECT_TRUE(U::read(doc["r"], f));
    int8_t narrow = 0;
    EXPECT_TRUE(U::read(doc["neg"], narrow));
    EXPECT_EQ(narrow, -1);
    std::string s;
    EXPECT_TRUE(U::read(doc["s"], s));
    // The explicit length 3 keeps the NUL and the y; built from the bare literal, the expected
    // text would end after x.
    EXPECT_EQ(s, std::string("x\0y", 3));
    bool b = false;
    EXPECT_FALSE(U::read(doc["i"], b));
    EXPECT_TRUE(U::read(doc["b"], b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(U::has(doc, "i"));
    EXPECT_FALSE(U::has(doc, nullptr));
    EXPECT_FALSE(U::has(doc["i"], "i"));
}

TEST(JsonUtilsWrite, ArraysAppendAndOtherValuesAreReplaced) {
    Document doc;
    doc.SetObject();
    auto& a = doc.GetAllocator();
    Value list(rapidjson::kArrayType);
    EXPECT_TRUE(U::write(list, 1, a));
    EXPECT_TRUE(U::write(list, std::string("two"), a));
    EXPECT_TRUE(U::write(list, true, a));
    // uint8_t is a character type in C++, yet 200 must come out as a number.
    EXPECT_TRUE(U::write(list, static_cast<uint8_t>(200), a));
    Value single(5);
    EXPECT_TRUE(U::write(single, 2.5, a));
    // A null text is refused before the target changes, so 2.5 is still there.
    EXPECT_FALSE(U::write(single, static_cast<const char*>(nullptr), a));
    EXPECT_TRUE(single.IsDouble());
    // AddMember moves its value: list and single are null afterwards, so their own checks have to
    // come first.
    doc.AddMember("list", list, a);
    doc.AddMember("single", single, a);
    std::string text;
    EXPECT_TRUE(U::write(text, doc));
    EXPECT_EQ(text, R"({"list":[1,"two",true,200],"single":2.5})");
}

TEST(JsonUtilsNames, NumbersFromMemberNamesNeverThrow) {
    int32_t i = 9;
    EXPECT_TRUE(U::read_name("42", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(U::read_name(" -7abc", i));  // leading blanks and a trailing rest, as the standard reads
    EXPECT_EQ(i, -7);
    // In turn: no characters, no digits, a number above INT32_MAX, a sign alone and a null
    // pointer.
    for (const char* bad : {"", "abc", "99999999999", "-", static_cast<const char*>(nullptr)}) {
        i = 9;
        EXPECT_FALSE(U::read_name(bad, i)) << (bad ? bad : "(null)");
        EXPECT_EQ(i, 9);
    }
    int8_t small = 1;
    // 300 exceeds the int8_t maximum of 127; cut to eight bits it would pass as 44.
    EXPECT_FALSE(U::read_name("300", small));
    EXPECT_EQ(small, 1);
    unsigned long long big = 0;
    EXPECT_TRUE(U::read_name("18446744073709551615", big));
    EXPECT_EQ(big, ULLONG_MAX);
    uint16_t u = 0;
    EXPECT_FALSE(U::read_name("70000", u));
    std::string s;
    EXPECT_TRUE(U::read_name("name", s));
    EXPECT_EQ(s, "name");
    Value number(3);
    EXPECT_FALSE(U::read_name(number, i));
    EXPECT_EQ(U::write_name("k"), "k");
}

struct Point : U::Serialize {
    int x = 0, y = 0;
    bool refuse = false;
    bool read(const Value& v) override {
        // The members are checked first because RapidJSON's operator[] asserts on a missing name.
        if (!v.IsObject() || !v.HasMember("x") || !v.HasMember("y")) return false;
        return U::read(v["x"], x) && U::read(v["y"], y);
    }
    bool write(Value& v, U::Allocator& a) const override {
        if (refuse) return false;
        // AddMember needs an object, and this type does not override type(), so it relies on the
        // base class to hand over an object value.
        v.AddMember("x", x, a);
        v.AddMember("y", y, a);
        return true;
    }
};

struct Pair : U::Serialize {
    int a = 0, b = 0;
    // 4 is kArrayType: write then receives an array, and its two U::write calls append instead of
    // replacing the value.
    int type() const override { return 4; }
    bool read(const Value& v) override {
        return v.IsArray() && v.Size() == 2 && U::read(v[0], a) && U::read(v[1], b);
    }
    bool write(Value& v, U::Allocator& alloc) const override {
        return U::write(v, a, alloc) && U::write(v, b, alloc);
    }
};

TEST(JsonUtilsSerialize, ObjectsWriteAndReadThemselves) {
    Point p;
    p.x = 3;
    p.y = -4;
    EXPECT_EQ(p.to_string(), R"({"x":3,"y":-4})");
    EXPECT_EQ(static_cast<std::string>(p), p.to_string());
    p.refuse = true;
    EXPECT_EQ(p.to_string(), "");

    Point q;
    EXPECT_TRUE(q.from(R"({"x":1,"y":2})"));
    EXPECT_EQ(q.x, 1);
    // Point::read refuses anything but an object, so this true shows that from does not let read
    // decide about null.
    EXPECT_TRUE(q.from("null"));
    EXPECT_FALSE(q.from(""));
    EXPECT_FALSE(q.from("{"));
    EXPECT_FALSE(q.from("5"));
    EXPECT_FALSE(q.from(R"({"x":1})"));

    Pair pair;
    pair.a = 7;
    pair.b = 8;
    EXPECT_EQ(pair.to_string(), "[7,8]");
    Pair back;
    EXPECT_TRUE(back.from(pair.to_string()));
    EXPECT_EQ(back.b, 8);
}

}  // namespace
