/*
 * Checks the property list reader and writer against each other and against hand-written XML.
 * Round-trip tests pass a Variant through writePlist and parsePlist and compare the results, which
 * shows that nothing is lost but not what the text looks like; reader and writer tests look at
 * that side. A PlistResult carries ok, error and value, and the tests look at ok before they use
 * the value. A table of damaged documents shows that a failed parse gives an error and no partial
 * value. Base64 helpers and 64-bit integers have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/Plist.h"

namespace engine {
namespace {

// The body goes in unescaped and unchecked, so the same helper serves valid documents and
// deliberately broken ones.
std::string document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// One tree holds the awkward cases together: empty containers, an empty key, padding spaces,
// markup characters and text outside ASCII. The "\r\n" in Lines must come back as it is, although
// the reader turns raw line endings into line feeds, so the writer cannot put the carriage return
// into the file as a bare character.
TEST(PlistRoundTrip, NestedContainersAndScalarsComeBackEqual) {
    VariantMap inner{{"Count", 3}, {"Empty", VariantMap{}}, {"Flags", VariantList{true, false}}};
    VariantList waves{VariantMap{{"Name", "first"}}, VariantList{1, 2.5, "three"}, VariantList{}};
    VariantMap root{{"Inner", inner},
                    {"Waves", waves},
                    {"Negative", -42},
                    {"Text", "a < b && c > d \"quoted\" 'single'"},
                    {"Unicode", "Стена — 城墙 ✓"},
                    {"Lines", "one\ntwo\r\nthree\ttab"},
                    {"Spaces", "  padded  "},
                    {"", "empty key"}};

    PlistResult back = parsePlist(writePlist(Variant(root)));

    // Stops here on failure and prints the parser's message, since comparing a null value would
    // say less.
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value, Variant(root)) << back.value.description();
}

// Compares with == and no tolerance, so the written text needs enough digits to restore the same
// double. The values reach from the smallest denormal to the largest finite double, and both
// infinities are included.
TEST(PlistRoundTrip, DoublesAreExact) {
    const double values[] = {0.1,
                             1.0 / 3.0,
                             -2.718281828459045,
                             1e-300,
                             6.02214076e23,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    VariantList list(std::begin(values), std::end(values));
    PlistResult back = parsePlist(writePlist(Variant(list)));
    ASSERT_TRUE(back.ok) << back.error;
    // The loop below indexes the list that was read, so its size has to match first.
    ASSERT_EQ(back.value.asValueList().size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Some of these doubles are whole numbers, such as 6.02214076e23. They must still be read
        // as Double and not turn into an integer type.
        EXPECT_EQ(back.value.asValueList()[i].getType(), Variant::Type::Double);
        EXPECT_EQ(back.value.asValueList()[i].asDouble(), values[i]) << i;
    }
}

// 0.1f is not the same number as the double 0.1, so the result is compared as a float. Which type
// the Variant holds after reading is left open.
TEST(PlistRoundTrip, FloatsReadBackAsTheSameFloat) {
    PlistResult back = parsePlist(writePlist(Variant(VariantList{0.1f, 3.14159f, -1e-7f})));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.value.asValueList()[0].asFloat(), 0.1f);
    EXPECT_EQ(back.value.asValueList()[1].asFloat(), 3.14159f);
    EXPECT_EQ(back.value.asValueList()[2].asFloat(), -1e-7f);
}

TEST(PlistRoundTrip, NanSurvives) {
    PlistResult back = parsePlist(writePlist(Variant(std::nan(""))));
    ASSERT_TRUE(back.ok);
    // NaN is not equal to itself, so an equality check would fail even on a correct result.
    EXPECT_TRUE(std::isnan(back.value.asDouble()));
}

// One dictionary with each value element the reader accepts. The character reference &#x41; is 65,
// the letter A, the spaces around -17 are ignored, and 2.5e3 reads as 2500.
TEST(PlistReader, ReadsEveryElementKind) {
    PlistResult r =
        parsePlist(document("<dict>"
                            "<key>S</key><string>text &amp; &lt;more&gt; &#x41;</string>"
                            "<key>I</key><integer> -17 </integer>"
                            "<key>Big</key><integer>4294967296</integer>"
                            "<key>R</key><real>2.5e3</real>"
                            "<key>T</key><true/><key>F</key><false/>"
                            "<key>D</key><date>2024-01-02T03:04:05Z</date>"
                            "<key>B</key><data>\n  SGVs\n  bG8=\n</data>"
                            "<key>C</key><string><![CDATA[<raw>]]></string>"
                            "<key>E</key><string/>"
                            "<key>A</key><array><integer>1</integer><dict/></array>"
                            "</dict>"));
    ASSERT_TRUE(r.ok) << r.error;
    const VariantMap& m = r.value.asValueMap();
    EXPECT_EQ(m.at("S"), Variant("text & <more> A"));
    EXPECT_EQ(m.at("I").getType(), Variant::Type::Integer);
    EXPECT_EQ(m.at("I").asInt(), -17);
    EXPECT_EQ(m.at("Big").getType(), Variant::Type::Int64);  // beyond int: no wrap-around
    EXPECT_EQ(m.at("Big").asInt64(), 4294967296LL);
    EXPECT_EQ(m.at("R").asDouble(), 2500.0);
    EXPECT_EQ(m.at("T"), Variant(true));
    EXPECT_EQ(m.at("F"), Variant(false));
    // Dates are not interpreted; the element's text is kept as a string.
    EXPECT_EQ(m.at("D"), Variant("2024-01-02T03:04:05Z"));
    // Data also stays text: the white space between SGVs and bG8= is dropped, giving SGVsbG8=, and
    // decoding to "Hello" is left to the caller.
    EXPECT_EQ(m.at("B"), Variant("SGVsbG8="));
    EXPECT_EQ(decodeBase64(m.at("B").asString()), "Hello");
    EXPECT_EQ(m.at("C"), Variant("<raw>"));
    EXPECT_EQ(m.at("E"), Variant(""));
    EXPECT_EQ(m.at("A").asValueList().size(), 2u);
}

// Gathers XML features that are legal but easy to get wrong. The input begins with a UTF-8 byte
// order mark. The DOCTYPE has a '>' inside a comment, so skipping to the first '>' would stop too
// early, and the same holds for the attribute value "a > b". End tags may have spaces before '>'.
TEST(PlistReader, ReadsTheXmlThatPropertyListFilesUse) {
    PlistResult r = parsePlist(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/x.dtd\" [ <!-- > "
        "--> ]>\r\n"
        "<!-- written by hand -->\n"
        "<plist version='1.0' extra = \"a > b\">\r\n"
        "<dict>\r\n\t<!-- a comment between entries -->\r\n"
        "\t<key>Lines</key>\r\n\t<string>one\r\ntwo\rthree</string>\r\n"
        "\t<key>Refs</key><string>&#65;&#x42;&#x10348;&quot;&apos;&unknown; &amp</string>\n"
        "\t<key>Mixed</key><string>a<!-- gone --><![CDATA[<b>\r\n]]>c<?pi skipped?></string>\n"
        "\t<key>Blank</key><string>  </string>\n"
        "\t<key>Spaced</key ><integer>7</integer  >\n"
        "\t<key>Closed</key><true></true>\n"
        "</dict>\n"
        "</plist>\n<!-- trailing comment -->\n");
    ASSERT_TRUE(r.ok) << r.error;
    const VariantMap& m = r.value.asValueMap();
    EXPECT_EQ(m.at("Lines"), Variant("one\ntwo\nthree"));  // line endings read as line feeds
    // &#65; and &#x42; give A and B, and &#x10348; becomes the four UTF-8 bytes F0 90 8D 88. An
    // unknown entity and an ampersand without a semicolon are kept as written instead of failing
    // the parse.
    EXPECT_EQ(m.at("Refs"), Variant("AB\xF0\x90\x8D\x88\"'&unknown; &amp"));
    // Text on both sides of a comment, a CDATA section and a processing instruction is joined into
    // one string. Markup inside CDATA stays literal, but its line ending is still turned into a
    // line feed.
    EXPECT_EQ(m.at("Mixed"), Variant("a<b>\nc"));
    EXPECT_EQ(m.at("Blank"), Variant("  "));  // white space is text like any other
    EXPECT_EQ(m.at("Spaced"), Variant(7));
    EXPECT_EQ(m.at("Closed"), Variant(true));
}

// A reader that trims or skips blank text would lose these. The lone "\r" must also not come back
// as "\n".
TEST(PlistRoundTrip, WhiteSpaceOnlyStringsAndKeysComeBack) {
    VariantMap root{{" ", "\n"}, {"Tab", "\t"}, {"Space", " "}, {"CarriageReturn", "\r"}};
    PlistResult back = parsePlist(writePlist(Variant(root)));
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value, Variant(root)) << back.value.description();
}

TEST(PlistReader, NumbersWrittenAsStringsStayStrings) {
    PlistResult r = parsePlist(document("<dict><key>Health</key><string>12</string></dict>"));
    ASSERT_TRUE(r.ok);
    const Variant& health = r.value.asValueMap().at("Health");
    // The type follows the element and not the look of the text; asInt() converts "12" only when
    // asked.
    EXPECT_EQ(health.getType(), Variant::Type::String);
    EXPECT_EQ(health.asInt(), 12);
}

// The outer plist element is optional, and so is the XML declaration. parsePlistList is the entry
// point for a document whose root is an array.
TEST(PlistReader, ListRootAndBareRootAreAccepted) {
    EXPECT_EQ(parsePlistList(document("<array><string>a</string></array>")), VariantList{"a"});
    PlistResult bare = parsePlist("<dict><key>K</key><integer>1</integer></dict>");
    ASSERT_TRUE(bare.ok);
    EXPECT_EQ(bare.value.asValueMap().at("K").asInt(), 1);
}

// The repeated key is not an error: 2 replaces 1.
TEST(PlistReader, DuplicateKeyKeepsTheLastValue) {
    PlistResult r =
        parsePlist(document("<dict><key>K</key><integer>1</integer><key>K</key><integer>2</integer></dict>"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value.asValueMap().at("K").asInt(), 2);
}

// The keys arrive as b, a, c, aa, so code that counts on sorted input, for example by adding each
// entry at the end, would lose or misplace some.
TEST(PlistReader, KeysOutOfOrderAreAllKept) {
    PlistResult r = parsePlist(document(
        "<dict><key>b</key><true/><key>a</key><true/><key>c</key><true/><key>aa</key><true/></dict>"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value.asValueMap().size(), 4u);
}

// One damaged document; the name becomes the suffix of the test's name and so has to be unique
// within the table.
struct BadDocument {
    const char* name;
    std::string xml;
};

class PlistBadInput : public ::testing::TestWithParam<BadDocument> {};

TEST_P(PlistBadInput, GivesAnErrorAndAnAssertionLine) {
    ScopedLogCapture log;
    PlistResult r = parsePlist(GetParam().xml);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.value.isNull()) << "a damaged document must not yield a partial value";
    EXPECT_FALSE(r.error.empty());
    // Checked before the second parse below, so the assertion line must come from parsePlist
    // itself.
    EXPECT_GE(log.assertionCount(), 1u);
    // The shortcut that returns a map has no place for an error, so damage shows up there as an
    // empty map.
    EXPECT_TRUE(parsePlistDictionary(GetParam().xml).empty());
}

// A thousand opening tags with as many closing ones: the document is well formed, so only its
// depth can get it rejected.
std::string deeplyNested() {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += "<array>";
    for (int i = 0; i < 1000; ++i) s += "</array>";
    return s;
}

// The truncation cases cut this text where they find "Orc" and "<integer>". Keep both strings in
// it: if find() gave npos, adding 2 would wrap round to 1, and the case would quietly test a
// single character.
const std::string kGood =
    document("<dict><key>Name</key><string>Orc</string><key>Hp</key><integer>5</integer></dict>");

// The cuts fall after "Or", after "<int" and just before the closing </plist>, whose 8 characters
// are removed. Several cases differ from valid input in one detail, for instance a number element
// in place of integer, or a key where an array expects a value. TwoValuesInPlist and TwoRoots
// differ in the wrapper: the first has two values inside one plist element, the second has two
// bare roots.
INSTANTIATE_TEST_SUITE_P(
    BadDocuments, PlistBadInput,
    ::testing::Values(BadDocument{"Empty", ""}, BadDocument{"NotXml", "hello"},
                      BadDocument{"TruncatedInsideText", kGood.substr(0, kGood.find("Orc") + 2)},
                      BadDocument{"TruncatedInsideTag", kGood.substr(0, kGood.find("<integer>") + 4)},
                      BadDocument{"TruncatedBeforeEnd", kGood.substr(0, kGood.size() - 8)},
                      BadDocument{"MismatchedTags", document("<dict><key>A</key><string>x</integer></dict>")},
                      BadDocument{"KeyWithoutValue", document("<dict><key>A</key></dict>")},
                      BadDocument{"ValueWithoutKey", document("<dict><string>x</string></dict>")},
                      BadDocument{"UnknownElement", document("<dict><key>A</key><number>1</number></dict>")},
                      BadDocument{"BadInteger",
                                  document("<dict><key>A</key><integer>12abc</integer></dict>")},
                      BadDocument{"EmptyInteger", document("<array><integer/></array>")},
                      BadDocument{"BadReal", document("<array><real>1.2.3</real></array>")},
                      BadDocument{"BadBase64", document("<array><data>@@@@</data></array>")},
                      BadDocument{"TextInArray", document("<array>stray<true/></array>")},
                      BadDocument{"ContentInBool", document("<array><true>yes</true></array>")},
                      BadDocument{"ElementInString", document("<array><string>a<b/></string></array>")},
                      BadDocument{"EmptyPlist", "<plist></plist>"},
                      BadDocument{"TwoValuesInPlist", document("<dict/><dict/>")},
                      BadDocument{"TwoRoots", "<dict/><dict/>"}, BadDocument{"TooDeep", deeplyNested()},
                      BadDocument{"UnclosedComment", document("<array><!-- <true/></array>")},
                      BadDocument{"UnclosedCdata", document("<array><string><![CDATA[x</string></array>")},
                      BadDocument{"UnquotedAttribute", "<plist version=1.0><dict/></plist>"},
                      BadDocument{"AttributeWithoutValue", "<plist version><dict/></plist>"},
                      BadDocument{"EndTagOfAnotherName", document("<dict></array>")},
                      BadDocument{"UnclosedRoot", "<plist><dict/>"},
                      BadDocument{"KeyAsValue", document("<array><key>A</key></array>")},
                      BadDocument{"TextAfterRoot", document("<dict/>") + "tail"},
                      BadDocument{"StrayEndTag", document("<dict/>") + "</plist>"}),
    [](const ::testing::TestParamInfo<BadDocument>& info) { return std::string(info.param.name); });

// Looks at the text itself, because a mistake made alike by writer and reader would pass a round
// trip. Keys need escaping as much as values do.
TEST(PlistWriter, WritesIntegersAndReadableEscapes) {
    std::string xml = writePlist(Variant(VariantMap{{"A&B", 7}, {"Text", "<tag>"}}));
    EXPECT_NE(xml.find("<key>A&amp;B</key>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<integer>7</integer>"), std::string::npos);
    EXPECT_NE(xml.find("<string>&lt;tag&gt;</string>"), std::string::npos);
}

// The written form keeps no difference between null and "", but the key itself must not disappear.
TEST(PlistWriter, NullBecomesAnEmptyString) {
    PlistResult back = parsePlist(writePlist(Variant(VariantMap{{"Nothing", Variant()}})));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.value.asValueMap().at("Nothing"), Variant(""));
}

// Base64 works on groups of three bytes. Lengths 0, 1, 2, 3 and 5 leave remainders 0, 1, 2, 0 and
// 2, so both kinds of padding occur. The last string also has a zero byte, hence its explicit
// length.
TEST(Base64, RoundTripsEveryLengthRemainder) {
    for (std::string bytes : {std::string(""), std::string("a"), std::string("ab"), std::string("abc"),
                              std::string("\0\xff\x10zz", 5)}) {
        // Starts as false, so the check below passes only if the decoder sets it.
        bool ok = false;
        EXPECT_EQ(decodeBase64(encodeBase64(bytes), &ok), bytes);
        EXPECT_TRUE(ok);
    }
}

// Whole numbers beyond the int range stay exact through read and write (a double keeps 53 bits:
// -2216573021258512484 used to come back as -2216573021258512384). Within the int range they
// stay plain ints, as files written before read them.
TEST(PlistRoundTrip, SixtyFourBitIntegersAreExact) {
    struct Case {
        // Used twice: as the input and as the exact text expected back from asString() and the
        // writer.
        const char* text;
        Variant::Type type;
        long long value;
    };
    // The entries sit on both sides of each limit: 2147483647 is still an Integer, while
    // 2147483648 is an Int64. The smallest 64-bit value is taken from numeric_limits because
    // 9223372036854775808 without its sign does not fit a long long literal.
    const Case cases[] = {
        {"-2216573021258512484", Variant::Type::Int64, -2216573021258512484LL},
        {"2147483648", Variant::Type::Int64, 2147483648LL},
        {"-2147483649", Variant::Type::Int64, -2147483649LL},
        {"9223372036854775807", Variant::Type::Int64, std::numeric_limits<long long>::max()},
        {"-9223372036854775808", Variant::Type::Int64, std::numeric_limits<long long>::min()},
        {"2147483647", Variant::Type::Integer, 2147483647},
        {"-2147483648", Variant::Type::Integer, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        const PlistResult read =
            parsePlist(document(std::string("<array><integer>") + c.text + "</integer></array>"));
        ASSERT_TRUE(read.ok) << c.text;
        const Variant& number = read.value.asValueList().at(0);
        EXPECT_EQ(number.getType(), c.type) << c.text;
        EXPECT_EQ(number.asInt64(), c.value) << c.text;
        EXPECT_EQ(number.asString(), c.text);
        const std::string written = writePlist(read.value);
        // Looks for the integer element in the text, so a value written as a real fails here even
        // if it would read back equal.
        EXPECT_NE(written.find(std::string("<integer>") + c.text + "</integer>"), std::string::npos)
            << written;
        const PlistResult back = parsePlist(written);
        ASSERT_TRUE(back.ok) << c.text;
        EXPECT_EQ(back.value, read.value) << c.text;
    }

    // The smallest file that showed the loss.
    const std::string file =
        std::string(WW_SOURCE_DIR) + "/tests/fuzz/regressions/plist/int64-beyond-double.plist";
    const VariantMap seed = FileUtils::getInstance().getValueMapFromFile(file);
    EXPECT_EQ(seed.at("Seed").asInt64(), -2216573021258512484LL);
    // Beyond 64 bits an integer is still read, as the nearest double.
    const PlistResult huge = parsePlist(document("<array><integer>18446744073709551616</integer></array>"));
    ASSERT_TRUE(huge.ok);
    // 18446744073709551616 is 2 to the power of 64, which a double holds exactly, so comparing for
    // equality is sound.
    EXPECT_EQ(huge.value.asValueList().at(0), Variant(18446744073709551616.0));
}

// Reals written today (such as a double that happens to be whole) read back as the same reals.
TEST(PlistRoundTrip, FilesWrittenBeforeReadBackUnchanged) {
    // 1e19 is above the signed 64-bit range, whereas -4294967296.0 would fit an integer; both are
    // stored as doubles with whole values. The last two entries are plain ints.
    const Variant before(VariantList{Variant(1e19), Variant(-4294967296.0), Variant(-1), Variant(7)});
    const PlistResult back = parsePlist(writePlist(before));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.value, before);
    // An unsigned above the int range was stored as its negative int; both forms read back.
    EXPECT_EQ(back.value.asValueList()[2].asUnsignedInt(), 0xFFFFFFFFu);
    // The same number built straight from an unsigned value, without passing through a file.
    EXPECT_EQ(Variant(0xFFFFFFFFu).asUnsignedInt(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace engine
