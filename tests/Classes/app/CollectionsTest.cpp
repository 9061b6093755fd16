/*
 * Tests the helpers that read and change nested variant data and those that take text apart. One
 * sample map feeds the readers and the key path lookups, while the override tests build their own
 * data, since they write to it. Much of the checking concerns bad input: a log capture counts
 * assertions, which separates the calls that report a problem from those that quietly return a
 * fallback. The text helpers are pure functions, checked by comparing input with output.
 */
#include <gtest/gtest.h>

#include "app/Collections.h"
#include "base/Log.h"

using namespace ww;
using engine::Color3B;
using engine::ScopedLogCapture;
using engine::Vec2;

namespace {

// Holds one value for each conversion the tests need. BadPoint has three numbers where a point
// takes two, and BadColor has two where a colour takes three.
VariantMap sampleData() {
    return VariantMap{
        {"IntText", "12"},
        {"Word", "abc"},
        {"Flag", true},
        {"Real", 2.5f},
        {"Count", 7},
        {"Point", "3.5,-2"},
        {"BadPoint", "1,2,3"},
        {"Gray", "GRAY"},
        {"Dark", "DARK"},
        {"Black", "BLACK"},
        {"Red", "255,0,0"},
        {"BadColor", "1,2"},
        {"Nested", VariantMap{{"Inner", VariantMap{{"Leaf", 4}}}, {"Text", "x"}}},
        {"List", VariantList{1, 2}},
    };
}

}  // namespace

TEST(CollectionsReaders, OptionalReadersConvertOrFallBack) {
    const VariantMap data = sampleData();
    struct Case {
        const char* key;
        int expectedInt;
        float expectedFloat;
        bool expectedBool;
        std::string expectedString;
    } cases[] = {
        {"IntText", 12, 12, true, "12"}, {"Word", 0, 0, false, "abc"}, {"Flag", 1, 1, true, "true"},
        {"Real", 2, 2.5f, true, "2.5"},  {"Count", 7, 7, true, "7"},   {"Absent", -1, -1.5f, true, "dflt"},
    };
    // The defaults are for absent keys alone. A value that is present but can't be converted gives
    // zero or false instead, so Word reads as 0 and not as -1. Converting 2.5 to an integer cuts
    // it to 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(dictionaryGetInt(data, c.key, -1), c.expectedInt);
        EXPECT_FLOAT_EQ(dictionaryGetFloat(data, c.key, -1.5f), c.expectedFloat);
        EXPECT_EQ(dictionaryGetBool(data, c.key, true), c.expectedBool);
        EXPECT_EQ(dictionaryGetString(data, c.key, "dflt"), c.expectedString);
    }
    EXPECT_EQ(dictionaryGetByte(data, "Count", 9), 7);
    EXPECT_EQ(dictionaryGetByte(data, "Absent", 9), 9);
}

TEST(CollectionsReaders, RequiredReadersReportMissingOrWrongKind) {
    const VariantMap data = sampleData();
    ScopedLogCapture log;
    EXPECT_EQ(dictionaryGetValue(data, "Count").asInt(), 7);
    EXPECT_EQ(dictionaryGetDictionary(data, "Nested").size(), 2u);
    EXPECT_EQ(dictionaryGetVector(data, "List").size(), 2u);
    // Without a default the key is required, but conversion still applies: the text 12 reads as a
    // number and the number 7 as text, with no assertion.
    EXPECT_FLOAT_EQ(dictionaryGetFloat(data, "IntText"), 12);
    EXPECT_EQ(dictionaryGetString(data, "Count"), "7");
    EXPECT_EQ(log.assertionCount(), 0u);

    // Each entry makes one reader fail, through an absent key, a container of the wrong kind or a
    // malformed value. The reader must return an empty or zero value, or the caller's colour, and
    // report once under its own name.
    struct Failure {
        const char* function;
        std::function<void()> read;
    } failures[] = {
        {"dictionaryGetValue", [&] { EXPECT_TRUE(dictionaryGetValue(data, "Absent").isNull()); }},
        {"dictionaryGetDictionary", [&] { EXPECT_TRUE(dictionaryGetDictionary(data, "List").empty()); }},
        {"dictionaryGetVector", [&] { EXPECT_TRUE(dictionaryGetVector(data, "Nested").empty()); }},
        {"dictionaryGetString", [&] { EXPECT_EQ(dictionaryGetString(data, "Absent"), ""); }},
        {"dictionaryGetFloat", [&] { EXPECT_EQ(dictionaryGetFloat(data, "Absent"), 0); }},
        {"dictionaryGetPoint", [&] { EXPECT_EQ(dictionaryGetPoint(data, "BadPoint"), Vec2()); }},
        {"dictionaryGetColor",
         [&] {
             EXPECT_EQ(dictionaryGetColor(data, "BadColor", {1, 2, 3}), Color3B({1, 2, 3}));
         }},
    };
    for (const Failure& f : failures) {
        // Without this the assertions of earlier entries would add up and the count of one would
        // fail.
        log.clear();
        f.read();
        EXPECT_EQ(log.assertionCount(), 1u) << f.function;
        EXPECT_TRUE(log.contains(std::string("function:") + f.function)) << f.function;
    }
}

TEST(CollectionsReaders, PointsAndColours) {
    const VariantMap data = sampleData();
    EXPECT_EQ(dictionaryGetPoint(data, "Point"), Vec2(3.5f, -2));
    // Differs from the other expected colours, so a result of 9, 9, 9 can only be the fallback.
    const Color3B fallback{9, 9, 9};
    struct Case {
        const char* key;
        Color3B expected;
    } cases[] = {{"Gray", {166, 166, 166}},
                 {"Dark", {40, 40, 40}},
                 {"Black", {0, 0, 0}},
                 {"Red", {255, 0, 0}},
                 {"Absent", fallback}};
    for (const Case& c : cases) EXPECT_EQ(dictionaryGetColor(data, c.key, fallback), c.expected) << c.key;
}

TEST(CollectionsKeyPaths, ReadWalksDictionariesOnly) {
    const VariantMap data = sampleData();
    EXPECT_EQ(getValueForKeyPath(data, "Nested/Inner/Leaf").asInt(), 4);
    EXPECT_TRUE(getValueForKeyPath(data, "Nested/Inner").isMap());
    // A path may also be given as a list of keys, which walks the same way as text split at
    // slashes.
    EXPECT_EQ(getValueForKeyPath(data, VariantList{"Nested", "Text"}).asString(), "x");

    ScopedLogCapture log;
    // Here the walk breaks off: no path, a key missing at the first or second level, a step below
    // a plain text, or an index into a list. Reading treats them all as not found and reports
    // nothing.
    for (const char* path : {"", "Absent", "Nested/Absent", "Nested/Text/More", "List/0", "Word/Leaf"})
        EXPECT_TRUE(getValueForKeyPath(data, path).isNull()) << path;
    EXPECT_EQ(log.assertionCount(), 0u);
}

TEST(CollectionsKeyPaths, OverrideThroughListIndex) {
    VariantMap level{
        {"Waves", VariantList{VariantMap{{"Count", 1}}, VariantMap{{"Count", 2}}, VariantMap{{"Count", 3}}}}};
    const VariantMap original = level;

    // Unlike reading, writing can step through a list. The text 2 serves as an index and picks the
    // third wave, whose Count goes from 3 to 30 while its neighbour keeps 2.
    EXPECT_TRUE(overrideValue(level, VariantList{"Waves", "2", "Count"}, 30));
    EXPECT_EQ(getValueForKeyPath(level, "Waves").asValueList()[2].asValueMap().at("Count").asInt(), 30);
    EXPECT_EQ(getValueForKeyPath(level, "Waves").asValueList()[1].asValueMap().at("Count").asInt(), 2);
    // The copy shared its containers with the original: writing must not reach the original.
    EXPECT_EQ(original.at("Waves").asValueList()[2].asValueMap().at("Count").asInt(), 3);

    // The index may also be a number, and the last step may replace a whole element with a value
    // of another kind.
    EXPECT_TRUE(overrideValue(level, VariantList{"Waves", 0}, "replaced"));
    EXPECT_EQ(level.at("Waves").asValueList()[0].asString(), "replaced");
    // A missing key is created when it is the last step of the path; missing earlier on, it is an
    // error.
    EXPECT_TRUE(overrideValue(level, VariantList{"New"}, 5));
    EXPECT_EQ(level.at("New").asInt(), 5);
}

TEST(CollectionsKeyPaths, OverrideDataErrorsChangeNothing) {
    const VariantMap start{{"Waves", VariantList{VariantMap{{"Count", 1}}}}, {"Name", "n"}};
    struct Case {
        VariantList path;
        size_t assertions;
    } cases[] = {
        {{"Absent", "Count"}, 1},      // writing through a missing key
        {{"Waves", "x", "Count"}, 1},  // not an index: must not fall back to element 0
        {{"Waves", "-1"}, 1},
        {{"Waves", "1", "Count"}, 1},  // outside the list
        {{}, 1},
        {{"Name", "Sub"}, 0},  // a plain value ends the walk quietly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Variant(c.path).description());
        // A fresh copy and a fresh log per case keep writes and assertions from carrying over.
        // Comparing the whole map with start afterwards would also reveal a half-finished write.
        VariantMap data = start;
        ScopedLogCapture log;
        EXPECT_FALSE(overrideValue(data, c.path, 99));
        EXPECT_EQ(data, start);
        EXPECT_EQ(log.assertionCount(), c.assertions);
        if (c.assertions) {
            EXPECT_TRUE(log.contains("function:overrideValue"));
        }
    }
}

TEST(CollectionsText, ComponentsFromString) {
    // Unpacks the variants into plain strings, so that results compare directly with a literal
    // list.
    auto parts = [](std::string_view text, std::string_view separator) {
        std::vector<std::string> out;
        for (const Variant& v : componentsFromString(text, separator)) out.push_back(v.asString());
        return out;
    };
    using Parts = std::vector<std::string>;
    // A separator at the end adds no empty part, while one at the start or a doubled one does.
    EXPECT_EQ(parts("a/b/", "/"), (Parts{"a", "b"}));
    EXPECT_EQ(parts("/a", "/"), (Parts{"", "a"}));
    EXPECT_EQ(parts("a//b", "/"), (Parts{"a", "", "b"}));
    EXPECT_EQ(parts("", "/"), Parts{});
    EXPECT_EQ(parts("one, two", ", "), (Parts{"one", "two"}));
    // With nothing to split at, the text comes back as a single part.
    EXPECT_EQ(parts("abc", ""), Parts{"abc"});
}

TEST(CollectionsText, PathHelpers) {
    struct Case {
        const char* path;
        const char* extension;
        const char* lastComponent;
        const char* fileName;
    } cases[] = {
        {"LayoutImages/Game Scene.pvr.ccz", "ccz", "Game Scene.pvr.ccz", "Game Scene.pvr"},
        {"Units/v1.2/Goblin", "2/Goblin", "Goblin", "Goblin"},
        {"Goblin", "", "Goblin", "Goblin"},
        {"Units/", "", "", ""},
        {"a.plist", "plist", "a.plist", "a"},
    };
    // The extension is whatever follows the last dot of the whole path, so a dot in a folder name
    // counts when the file has none: Units/v1.2/Goblin gives 2/Goblin. The file name is the last
    // component cut at its last dot, which leaves Game Scene.pvr from Game Scene.pvr.ccz.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(getFileExtension(c.path), c.extension);
        EXPECT_EQ(getLastPathComponent(c.path), c.lastComponent);
        EXPECT_EQ(getFileName(c.path), c.fileName);
    }
    // Exactly one slash joins the two, whether or not the folder already ends in one, and an empty
    // folder adds none.
    EXPECT_EQ(stringByAppendingPathComponent("", "a.png"), "a.png");
    EXPECT_EQ(stringByAppendingPathComponent("Units/", "a"), "Units/a");
    EXPECT_EQ(stringByAppendingPathComponent("Units", "a"), "Units/a");
}

TEST(CollectionsText, RemovingAndReplacing) {
    EXPECT_EQ(stringByRemovingOccurrencesOfString("a-b-c", "-"), "abc");
    EXPECT_EQ(stringByRemovingOccurrencesOfString("aabb", "ab"), "");  // removal exposes a new one
    EXPECT_EQ(stringByRemovingOccurrencesOfString("text", ""), "text");
    EXPECT_EQ(stringReplaceAll("a.b.c", ".", ".."), "a..b..c");  // continues after the insertion
    // Each inserted ba contains another a. Resuming behind the insertion is what lets the loop
    // end, here after three replacements.
    EXPECT_EQ(stringReplaceAll("aaa", "a", "ba"), "bababa");
    EXPECT_EQ(stringReplaceAll("text", "", "x"), "text");
}

TEST(CollectionsText, FormatString) {
    EXPECT_EQ(formatString("%1 of %2", {"3", "5"}), "3 of 5");
    EXPECT_EQ(formatString("%2 before %1", {"a", "b"}), "b before a");
    // An argument fills the first place that names it and no further ones.
    EXPECT_EQ(formatString("%1 and %1", {"x"}), "x and %1");
    // The placeholder is matched as plain text, so %10 is %1 followed by a 0.
    EXPECT_EQ(formatString("%10", {"x"}), "x0");
    EXPECT_EQ(formatString("none", {"x"}), "none");
}

TEST(CollectionsText, NumbersAndCase) {
    struct Case {
        const char* text;
        bool isNumber;
        std::uint64_t number;
    } cases[] = {{"123", true, 123}, {"", false, 0},
                 {"12a", false, 12}, {"  42x", false, 42},
                 {"-5", false, 0},   {"18446744073709551615", true, 18446744073709551615ull}};
    // isNumber wants at least one character and digits throughout. stringToNumber is looser: it
    // skips leading blanks and reads digits until something else comes, so 12a is no number but
    // still converts to 12, and -5 gives 0. The last case is 2^64 - 1, the largest value the type
    // holds.
    for (const Case& c : cases) {
        EXPECT_EQ(isNumber(c.text), c.isNumber) << c.text;
        EXPECT_EQ(stringToNumber(c.text), c.number) << c.text;
    }
    EXPECT_TRUE(isStartsWith("Tutorial/Step", "Tutorial"));
    EXPECT_FALSE(isStartsWith("Tut", "Tutorial"));
    // Only ASCII letters change; the capital Cyrillic letter stays as it is.
    EXPECT_EQ(toLowerCase("AbC-Ж"), "abc-Ж");
}
