/*
 * Helpers for reading and changing nested Variant data and for working on paths and strings.
 * Getters without a default report a missing key and answer an empty value, while those with a
 * default fall back silently. Key paths are split into components first; reading then walks down
 * through dictionaries only, while overriding recurses through dictionaries and lists. The string
 * helpers work on bytes and return new strings, and the Variant helpers build on several of them,
 * such as the splitter for points, colours and key paths.
 */
#include "app/Collections.h"

#include <algorithm>

#include "base/Log.h"

namespace ww {

namespace {

// Answers a pointer into the dictionary, or nullptr, so callers can tell a missing key from a
// stored null value. Nothing is copied, so the pointer must not outlive the entry.
const Variant* findValue(const VariantMap& dictionary, std::string_view key) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : &it->second;
}

// The result is a view into the same text, so "  a b " gives "a b" only as long as that text
// lives. Text made of blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    const char* spaces = " \t\r\n";
    std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

// Number parts of "x,y" / "r,g,b"; an optional pair of braces around them is tolerated.
std::vector<Variant> numberParts(const std::string& text) {
    std::string_view body = trimmed(text);
    // The size test must come first, because front() and back() may not be called on an empty
    // view. "{10, 20}" becomes "10, 20" here and ends as the parts "10" and "20".
    if (body.size() >= 2 && body.front() == '{' && body.back() == '}') body = body.substr(1, body.size() - 2);
    VariantList parts = componentsFromString(body, ",");
    for (Variant& part : parts) part = Variant(trimmed(part.asString()));
    return parts;
}

}  // namespace

// The result refers to the entry itself or to the shared null value, so it is valid only while the
// dictionary keeps that entry.
const Variant& dictionaryGetValue(const VariantMap& dictionary, std::string_view key) {
    const Variant* value = findValue(dictionary, key);
    if (!WW_CHECK(value, "missing key %.*s", int(key.size()), key.data())) return Variant::Null;
    return *value;
}

const VariantMap& dictionaryGetDictionary(const VariantMap& dictionary, std::string_view key) {
    const Variant* value = findValue(dictionary, key);
    // A value of another type is treated like a missing key: it is reported and the shared empty
    // map is returned.
    if (!WW_CHECK(value && value->isMap(), "key %.*s is not a dictionary", int(key.size()), key.data()))
        return Variant::EmptyMap;
    return value->asValueMap();
}

const VariantList& dictionaryGetVector(const VariantMap& dictionary, std::string_view key) {
    const Variant* value = findValue(dictionary, key);
    if (!WW_CHECK(value && value->isList(), "key %.*s is not a list", int(key.size()), key.data()))
        return Variant::EmptyList;
    return value->asValueList();
}

std::string dictionaryGetString(const VariantMap& dictionary, std::string_view key) {
    const Variant* value = findValue(dictionary, key);
    if (!WW_CHECK(value, "missing key %.*s", int(key.size()), key.data())) return {};
    return value->asString();
}

float dictionaryGetFloat(const VariantMap& dictionary, std::string_view key) {
    const Variant* value = findValue(dictionary, key);
    if (!WW_CHECK(value, "missing key %.*s", int(key.size()), key.data())) return 0;
    return value->asFloat();
}

engine::Vec2 dictionaryGetPoint(const VariantMap& dictionary, std::string_view key) {
    const Variant* value = findValue(dictionary, key);
    if (!WW_CHECK(value, "missing key %.*s", int(key.size()), key.data())) return {};
    VariantList parts = numberParts(value->asString());
    // "10,20" and "{10, 20}" pass, while "10" or "1,2,3" is reported and gives the default point.
    if (!WW_CHECK(parts.size() == 2, "point %s needs two components", value->asString().c_str())) return {};
    return {parts[0].asFloat(), parts[1].asFloat()};
}

std::string dictionaryGetString(const VariantMap& dictionary, std::string_view key,
                                const std::string& defaultValue) {
    const Variant* value = findValue(dictionary, key);
    // The default stands in only for a missing key; a value of another type is still converted.
    // The other getters with a default that return plain values work the same way.
    return value ? value->asString() : defaultValue;
}

float dictionaryGetFloat(const VariantMap& dictionary, std::string_view key, float defaultValue) {
    const Variant* value = findValue(dictionary, key);
    return value ? value->asFloat() : defaultValue;
}

int dictionaryGetInt(const VariantMap& dictionary, std::string_view key, int defaultValue) {
    const Variant* value = findValue(dictionary, key);
    return value ? value->asInt() : defaultValue;
}

unsigned char dictionaryGetByte(const VariantMap& dictionary, std::string_view key,
                                unsigned char defaultValue) {
    const Variant* value = findValue(dictionary, key);
    return value ? value->asByte() : defaultValue;
}

bool dictionaryGetBool(const VariantMap& dictionary, std::string_view key, bool defaultValue) {
    const Variant* value = findValue(dictionary, key);
    return value ? value->asBool() : defaultValue;
}

engine::Color3B dictionaryGetColor(const VariantMap& dictionary, std::string_view key,
                                   const engine::Color3B& defaultValue) {
    const Variant* value = findValue(dictionary, key);
    if (!value) return defaultValue;
    std::string text = value->asString();
    // The names are matched exactly, so "black" is not a name and goes on to be read as number
    // components.
    if (text == "BLACK") return {0, 0, 0};
    if (text == "DARK") return {40, 40, 40};
    if (text == "GRAY") return {166, 166, 166};
    VariantList parts = numberParts(text);
    if (!WW_CHECK(parts.size() == 3, "colour %s needs three components", text.c_str())) return defaultValue;
    // Clamping comes before the narrowing cast, which would otherwise wrap: "255,300,-5" gives
    // 255, 255, 0.
    auto channel = [](const Variant& part) { return static_cast<uint8_t>(std::clamp(part.asInt(), 0, 255)); };
    return {channel(parts[0]), channel(parts[1]), channel(parts[2])};
}

Variant getValueForKeyPath(const VariantMap& dictionary, std::string_view keyPath) {
    return getValueForKeyPath(dictionary, componentsFromString(keyPath, "/"));
}

// Returns a copy of the value at the end of the path, or an empty Variant when the path is empty,
// a key is missing or a component before the last is not a dictionary. A list on the way also ends
// the walk, so list indexes work only in overrideValue.
Variant getValueForKeyPath(const VariantMap& dictionary, const VariantList& components) {
    if (components.empty()) return {};
    const VariantMap* level = &dictionary;
    // The loop needs no bound: components is not empty, and the last one always returns, either
    // with its value or without one.
    for (std::size_t i = 0;; ++i) {
        const Variant* value = findValue(*level, components[i].asString());
        if (!value) return {};
        if (i + 1 == components.size()) return *value;
        if (!value->isMap()) return {};
        level = &value->asValueMap();
    }
}

namespace {

// The recursive walk, named like the public functions so that the assertion line names "overrideValue".
bool overrideValue(VariantMap& dictionary, const VariantList& components, std::size_t index,
                   const Variant& value);
// The overloads call one another, so the dictionary and list forms must be declared before the
// first definition.
bool overrideValue(VariantList& list, const VariantList& components, std::size_t index, const Variant& value);

bool overrideValue(Variant& target, const VariantList& components, std::size_t index, const Variant& value) {
    if (target.isMap()) return overrideValue(target.asValueMap(), components, index, value);
    if (target.isList()) return overrideValue(target.asValueList(), components, index, value);
    // The path goes on but this value has nothing inside it, so nothing is changed and no report
    // is made here.
    return false;
}

bool overrideValue(VariantMap& dictionary, const VariantList& components, std::size_t index,
                   const Variant& value) {
    std::string key = components[index].asString();
    if (index + 1 == components.size()) {
        // The last key may be new and is then inserted, but the keys before it must exist. For the
        // path a, b, c, both a and b have to be there already.
        dictionary[key] = value;
        return true;
    }
    auto it = dictionary.find(key);
    if (!WW_CHECK(it != dictionary.end(), "overrideValue: no key %s", key.c_str())) return false;
    return overrideValue(it->second, components, index + 1, value);
}

bool overrideValue(VariantList& list, const VariantList& components, std::size_t index,
                   const Variant& value) {
    // "2" or the integer 2 both name the third element; "x" or "-1" is not an index at all.
    std::string component = components[index].asString();
    // Without this test stringToNumber would read "x" or "-1" as 0, and the first element would be
    // changed.
    if (!WW_CHECK(isNumber(component), "overrideValue: %s is not a list index", component.c_str()))
        return false;
    std::uint64_t position = stringToNumber(component);
    // A list of three takes indexes 0 to 2; unlike a dictionary, a list never grows through an
    // override.
    if (!WW_CHECK(position < list.size(), "overrideValue: index %s outside a list of %zu", component.c_str(),
                  list.size()))
        return false;
    if (index + 1 == components.size()) {
        list[position] = value;
        return true;
    }
    return overrideValue(list[position], components, index + 1, value);
}

}  // namespace

bool overrideValue(VariantMap& dictionary, const VariantList& components, const Variant& value) {
    // The recursive walk reads components[index] straight away, so an empty path has to be refused
    // before it starts.
    if (!WW_CHECK(!components.empty(), "overrideValue: empty key path")) return false;
    return overrideValue(dictionary, components, 0, value);
}

bool overrideValue(VariantList& list, const VariantList& components, const Variant& value) {
    if (!WW_CHECK(!components.empty(), "overrideValue: empty key path")) return false;
    return overrideValue(list, components, 0, value);
}

// Changes something inside the target, never the target as a whole, since at least one component
// is required.
bool overrideValue(Variant& target, const VariantList& components, const Variant& value) {
    if (!WW_CHECK(!components.empty(), "overrideValue: empty key path")) return false;
    return overrideValue(target, components, 0, value);
}

// Empty parts are kept except at the end: "a,,b" gives "a", "" and "b", ",a" gives "" and "a", but
// "a,b," gives just "a" and "b". Empty text gives no parts.
VariantList componentsFromString(std::string_view text, std::string_view separator) {
    VariantList parts;
    // An empty separator would be found at start each time and the loop below would never advance,
    // so the text is returned whole.
    if (separator.empty()) {
        if (!text.empty()) parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string_view::npos;) {
        parts.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    if (start < text.size()) parts.emplace_back(text.substr(start));
    return parts;
}

// "archive.tar.gz" gives "gz", without the dot; a path without a dot gives an empty string.
std::string getFileExtension(std::string_view path) {
    std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string getLastPathComponent(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string getFileName(std::string_view path) {
    // Taking the last component first keeps dots in folder names out of the search: "v1.2/map"
    // gives "map". Only the last extension goes, so "a.tar.gz" gives "a.tar".
    std::string name = getLastPathComponent(path);
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

std::string stringByAppendingPathComponent(std::string_view base, std::string_view component) {
    // No slash is added after an empty base, since that would turn a relative path into an
    // absolute one.
    if (base.empty()) return std::string(component);
    std::string result(base);
    if (result.back() != '/') result += '/';
    result += component;
    return result;
}

// Finds part only where it begins and ends at a slash or an end of the path. In
// "Maps/Level10/Level1", "Level1" is first found at 5, but a "0" follows it, so the search goes on
// and answers 13. A slash at either end of part itself serves as the boundary there.
std::size_t findWholePathComponents(std::string_view path, std::string_view part) {
    if (part.empty()) return std::string_view::npos;
    for (std::size_t found = path.find(part); found != std::string_view::npos;
         found = path.find(part, found + 1)) {
        std::size_t end = found + part.size();
        bool startsComponent = found == 0 || path[found - 1] == '/' || part.front() == '/';
        bool endsComponent = end == path.size() || path[end] == '/' || part.back() == '/';
        if (startsComponent && endsComponent) return found;
    }
    return std::string_view::npos;
}

std::string stringByRemovingOccurrencesOfString(std::string_view text, std::string_view part) {
    std::string result(text);
    if (part.empty()) return result;
    // Each search starts from the beginning again, so matches formed by an erasure go too:
    // removing "ab" from "aabb" leaves "ab" and then nothing. An empty part would match forever,
    // hence the test above.
    for (std::size_t found; (found = result.find(part)) != std::string::npos;)
        result.erase(found, part.size());
    return result;
}

std::string stringReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result(text);
    if (from.empty()) return result;
    for (std::size_t position = 0; (position = result.find(from, position)) != std::string::npos;) {
        result.replace(position, from.size(), to);
        // Skipping the inserted text keeps the loop finite when to contains from: replacing "a"
        // with "aa" in "aba" gives "aabaa".
        position += to.size();
    }
    return result;
}

// Placeholders count from 1, so "%1 of %2" with "3" and "10" gives "3 of 10". Each argument
// replaces the first match only, and one without a placeholder is ignored.
std::string formatString(std::string_view format, const std::vector<std::string>& arguments) {
    std::string result(format);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string placeholder = "%" + std::to_string(i + 1);
        std::size_t found = result.find(placeholder);
        if (found != std::string::npos) result.replace(found, placeholder.size(), arguments[i]);
    }
    return result;
}

bool isNumber(std::string_view text) {
    // all_of is true for an empty range, so empty text needs its own test. Signs, blanks and
    // decimal points also make the answer false.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isStartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::string toLowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Skips leading blanks and stops at the first character that is not a digit: " 42abc" gives 42.
// Text without leading digits gives 0, which callers cannot tell from a real "0" unless they test
// with isNumber first. Values beyond 64 bits wrap around.
std::uint64_t stringToNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    std::uint64_t number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) number = number * 10 + (text[i] - '0');
    return number;
}

}  // namespace ww
