/*
 * Checks the JSON layer from text to typed records and back. Parse turns text into an optional
 * value and explains a failure through an error string. The typed getters and ReadStringArray pick
 * values out of a parsed tree, while ToJson and FromJson convert whole structs through their
 * DescribeJson. The two ways of reading treat a wrong type differently: a getter gives the
 * caller's default, FromJson refuses the whole record and names the field at fault.
 */
#include "engine/json/Json.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

using engine::json::Schema;

TEST(Json, ParseFailuresAreCleanResults)
{
    // Covers empty and cut-off input, a trailing comma, a missing value, a broken literal, a
    // second value after the first, a missing colon and an escaped high surrogate without its
    // partner.
    for (const char* text : {"", "{", "[1,]", "{\"a\":}", "nul", "1 2", "{\"a\" 1}", "\"\\ud800\""})
    {
        std::string error;
        EXPECT_FALSE(engine::json::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // White space around the value is accepted, unlike the second value in "1 2".
    const std::optional<nlohmann::json> value = engine::json::Parse("  {\"a\": [1, \"b\"]}\n");
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["a"][1], "b");
}

TEST(Json, NestingDeeperThanTheLimitIsRefusedBeforeParsing)
{
    // Wraps a single 1 in i_depth levels; a depth of 2 with square brackets gives [[1]].
    const auto nested = [](int i_depth, const char* i_open, const char* i_close)
    {
        std::string text;
        for (int i = 0; i < i_depth; ++i)
        {
            text += i_open;
        }
        text += "1";
        for (int i = 0; i < i_depth; ++i)
        {
            text += i_close;
        }
        return text;
    };
    const int limit = engine::json::kMaxDepth;
    // The limit is inclusive, for arrays and objects alike: kMaxDepth levels pass and one more
    // fails. The last case has one real level; a scan that took the escaped quote for the end of
    // the string would count the 1000 braces after it.
    const struct
    {
        std::string m_text;
        bool m_bOk;
    } cases[] = {
        {nested(limit, "[", "]"), true},
        {nested(limit, "{\"a\":", "}"), true},
        {nested(limit + 1, "[", "]"), false},
        {nested(limit + 1, "{\"a\":", "}"), false},
        {nested(200'000, "[", "]"), false},
        // Unclosed: refused as too deep before the parser sees it is cut off.
        {std::string(200'000, '['), false},
        // Brackets inside strings, escaped quotes among them, do not nest.
        {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
    };
    for (const auto& c : cases)
    {
        std::string error;
        // Prints the first 40 characters, because a failing case can run to hundreds of thousands.
        EXPECT_EQ(engine::json::Parse(c.m_text, &error).has_value(), c.m_bOk) << c.m_text.substr(0, 40);
        if (!c.m_bOk)
        {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(Json, TypedReadsFallBackToTheirDefaults)
{
    // A fixture that cannot be opened leaves the buffer empty, and Parse refuses empty text, so
    // the assertion below stops the test.
    std::ifstream file(std::string(SKILLET_TEST_FIXTURES) + "/json/levels.json");
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::optional<nlohmann::json> table = engine::json::Parse(buffer.str());
    ASSERT_TRUE(table);

    std::vector<std::pair<int, int>> rows;
    for (const nlohmann::json& entry : engine::json::GetArray(*table, "levels"))
    {
        // -1 marks a value that could not be read, so levels 3 and 4 keep their rows instead of
        // dropping out.
        rows.emplace_back(engine::json::GetInt(entry, "level", -1), engine::json::GetInt(entry, "xp", -1));
    }
    // A text or a fraction is not an integer.
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{1, 10}, {2, 25}, {3, -1}, {4, -1}}));
    EXPECT_TRUE(engine::json::GetArray(*table, "missing").empty());
    // A parent that is not an object gives an empty array, just like a missing key.
    EXPECT_TRUE(engine::json::GetArray(nlohmann::json(5), "levels").empty());

    const nlohmann::json object = nlohmann::json::parse(
        R"({"big": 4294967296, "neg": -3, "f": 0.5, "b": true, "s": "text", "n": null, "u": 18446744073709551615})");
    // A number outside the asked type gives the default and is not cut down: 4294967296 is 2 to
    // the 32nd, whose low 32 bits would read as 0.
    EXPECT_EQ(engine::json::GetInt(object, "big", 7), 7); // out of int range
    EXPECT_EQ(engine::json::GetInt64(object, "big", 7), 4294967296);
    EXPECT_EQ(engine::json::GetInt64(object, "u", 7), 7); // beyond int64
    EXPECT_EQ(engine::json::GetInt(object, "neg", 0), -3);
    EXPECT_FLOAT_EQ(engine::json::GetFloat(object, "f", 0), 0.5f);
    // An integer is accepted where a double is asked for, though a fraction is not accepted as an
    // integer.
    EXPECT_DOUBLE_EQ(engine::json::GetDouble(object, "neg", 0), -3.0);
    EXPECT_TRUE(engine::json::GetBool(object, "b", false));
    // The default is true here so that a text wrongly read as false would show.
    EXPECT_TRUE(engine::json::GetBool(object, "s", true));
    EXPECT_EQ(engine::json::GetString(object, "s", "d"), "text");
    EXPECT_EQ(engine::json::GetString(object, "n", "d"), "d");
    EXPECT_EQ(engine::json::GetString(nlohmann::json::array(), "s", "d"), "d");
}

TEST(Json, StringArraysStopAtTheFirstOtherElement)
{
    // Starts false so that the first call has to set it; the second call then has to clear it
    // again.
    bool bAll = false;
    EXPECT_EQ(engine::json::ReadStringArray(nlohmann::json::parse(R"(["a","b"])"), &bAll),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(bAll);
    EXPECT_EQ(engine::json::ReadStringArray(nlohmann::json::parse(R"(["a",1,"b"])"), &bAll),
              (std::vector<std::string>{"a"}));
    EXPECT_FALSE(bAll);
    // The flag may be left out. An empty array gives an empty vector, while the values below,
    // which are not arrays, give no result at all.
    EXPECT_EQ(engine::json::ReadStringArray(nlohmann::json::parse("[]")), std::vector<std::string>{});
    EXPECT_FALSE(engine::json::ReadStringArray(nlohmann::json::parse(R"("a")")));
    EXPECT_FALSE(engine::json::ReadStringArray(nlohmann::json::parse(R"({"a":"b"})")));
}

// Stored in JSON as its number, so the values are part of the format: Remote appears as 1 in the
// text expected below.
enum class EDestination
{
    Local = 0,
    Remote = 1,
};

// DescribeJson ties each member to its JSON name, and the order of the Field calls is the order in
// the written text. The initial values matter too, since a field missing from the input keeps
// them.
struct Bundle
{
    std::string m_assetBundleName;
    bool m_isEssential = false;
    EDestination m_destination = EDestination::Local;
    std::string m_hash;
    float m_weight = 1.0f;
    // Lets the tests compare whole records; m_weight is compared exactly, so its text form must
    // give the same float back.
    bool operator==(const Bundle&) const = default;
    static void DescribeJson(Schema<Bundle>& s)
    {
        s.Field("m_assetBundleName", &Bundle::m_assetBundleName)
            .Field("m_isEssential", &Bundle::m_isEssential)
            .Field("m_destination", &Bundle::m_destination)
            .Field("m_hash", &Bundle::m_hash)
            .Field("m_weight", &Bundle::m_weight);
    }
};

// Shows nesting: the vector of Bundle is written and read through Bundle's own DescribeJson.
struct Manifest
{
    std::int64_t m_version = -1;
    std::vector<Bundle> m_bundles;
    std::vector<int> m_minor;
    bool operator==(const Manifest&) const = default;
    static void DescribeJson(Schema<Manifest>& s)
    {
        s.Field("m_version", &Manifest::m_version)
            .Field("m_bundles", &Manifest::m_bundles)
            .Field("m_minor", &Manifest::m_minor);
    }
};

TEST(Json, RecordsWriteCompactInDeclarationOrderAndReadBack)
{
    Manifest manifest;
    // This is 2 to the 53rd plus 1, the first whole number a double cannot hold; passing through a
    // double would turn it into 9007199254740992.
    manifest.m_version = 9007199254740993;
    // 0.1f has to be written as 0.1, the short form that reads back as the same float, and not as
    // 0.10000000149011612, its value widened to a double.
    manifest.m_bundles = {{"xml", true, EDestination::Remote, "0123456789abcdef0123456789abcdef", 0.1f},
                          {"gamedata", false, EDestination::Local, "", 2.0f}};
    manifest.m_minor = {3, -1};

    const std::string text = engine::json::ToJson(manifest);
    EXPECT_EQ(text,
              R"({"m_version":9007199254740993,"m_bundles":[{"m_assetBundleName":"xml","m_isEssential":true,)"
              R"("m_destination":1,"m_hash":"0123456789abcdef0123456789abcdef","m_weight":0.1},)"
              R"({"m_assetBundleName":"gamedata","m_isEssential":false,"m_destination":0,"m_hash":"","m_weight":2.0}],)"
              R"("m_minor":[3,-1]})");

    std::string error;
    const std::optional<Manifest> back = engine::json::FromJson<Manifest>(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, manifest);
}

TEST(Json, RecordReadsKeepDefaultsAndRefuseWrongTypes)
{
    // A null keeps the default just as a missing field does, and the unknown key "extra" is
    // ignored.
    const std::optional<Manifest> sparse =
        engine::json::FromJson<Manifest>(R"({"m_bundles":[{"m_hash":"h"}],"m_version":null,"extra":1})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->m_version, -1);
    ASSERT_EQ(sparse->m_bundles.size(), 1u);
    EXPECT_EQ(sparse->m_bundles[0], (Bundle{"", false, EDestination::Local, "h", 1.0f}));

    // m_errorPart has to occur somewhere in the message, so the rest of the wording may change.
    struct Case
    {
        const char* m_text;
        const char* m_errorPart;
    };
    // Each level puts its own name in front of the error, so a bad field in the second bundle
    // reads "m_bundles[1]: m_isEssential: ...", counted from zero. 2147483648 is one above the
    // largest int, the type beneath EDestination.
    const Case cases[] = {
        {"[]", "expected an object"},
        {R"({"m_version":"1"})", "m_version: expected an integer"},
        {R"({"m_version":1.5})", "m_version: expected an integer"},
        {R"({"m_bundles":{}})", "m_bundles: expected an array"},
        {R"({"m_bundles":[{},{"m_isEssential":1}]})", "m_bundles[1]: m_isEssential: expected a boolean"},
        {R"({"m_bundles":[{"m_destination":2147483648}]})", "m_destination"},
        {R"({"m_minor":[1,"2"]})", "m_minor[1]"},
        {R"({"m_version":)", "parse"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(engine::json::FromJson<Manifest>(c.m_text, &error)) << c.m_text;
        EXPECT_NE(error.find(c.m_errorPart), std::string::npos) << c.m_text << " -> " << error;
    }
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfFailing)
{
    Bundle bundle;
    // The byte 0xff never occurs in valid UTF-8. It comes out as EF BF BD, the replacement
    // character U+FFFD, so one bad byte costs a character and not the document, but the original
    // name cannot be read back.
    bundle.m_assetBundleName = "bad\xff";
    const std::string text = engine::json::ToJson(bundle);
    EXPECT_NE(text.find("bad\xEF\xBF\xBD"), std::string::npos) << text;
    EXPECT_TRUE(engine::json::Parse(text));
}

} // namespace
