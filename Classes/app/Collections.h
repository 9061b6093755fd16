#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"
#include "base/Variant.h"

// The one way the game reads its data dictionaries, plus the small text helpers data code needs.
//
// Required readers report a missing key (or a value of the wrong kind) with the assertion line
// and hand back an empty value; readers with a default never fail. Numbers may be stored as
// integers, reals, bools or strings: the engine's Variant conversions apply.
namespace ww {

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

// Required readers.
const Variant& dictionaryGetValue(const VariantMap& dictionary, std::string_view key);
const VariantMap& dictionaryGetDictionary(const VariantMap& dictionary, std::string_view key);
const VariantList& dictionaryGetVector(const VariantMap& dictionary, std::string_view key);
std::string dictionaryGetString(const VariantMap& dictionary, std::string_view key);
float dictionaryGetFloat(const VariantMap& dictionary, std::string_view key);
// "x,y": exactly two decimal components. (0, 0) on a data error.
engine::Vec2 dictionaryGetPoint(const VariantMap& dictionary, std::string_view key);

// Readers with a default for an absent key.
std::string dictionaryGetString(const VariantMap& dictionary, std::string_view key,
                                const std::string& defaultValue);
float dictionaryGetFloat(const VariantMap& dictionary, std::string_view key, float defaultValue);
int dictionaryGetInt(const VariantMap& dictionary, std::string_view key, int defaultValue);
unsigned char dictionaryGetByte(const VariantMap& dictionary, std::string_view key,
                                unsigned char defaultValue);
bool dictionaryGetBool(const VariantMap& dictionary, std::string_view key, bool defaultValue);
// "BLACK", "DARK", "GRAY" or "r,g,b" (0..255). A malformed colour is a data error and gives the
// default too.
engine::Color3B dictionaryGetColor(const VariantMap& dictionary, std::string_view key,
                                   const engine::Color3B& defaultValue);

// Key paths: keys joined by "/". Reading walks nested dictionaries only; anything missing or not a
// dictionary on the way gives the null Variant.
Variant getValueForKeyPath(const VariantMap& dictionary, std::string_view keyPath);
Variant getValueForKeyPath(const VariantMap& dictionary, const VariantList& components);

// Replaces the value at the path in place. Inside a list a component must be a decimal index
// within the list. Writing through an absent dictionary key, a bad index or an empty path is a data
// error; meeting a value that is neither dictionary nor list ends the walk quietly. Returns whether
// the value was written. Shared containers are copied on write, so other holders of the same data
// (a cached prefab, say) keep their values.
bool overrideValue(VariantMap& dictionary, const VariantList& components, const Variant& value);
bool overrideValue(VariantList& list, const VariantList& components, const Variant& value);
bool overrideValue(Variant& target, const VariantList& components, const Variant& value);

// Splits at every separator. Empty parts between separators (or before a leading one) are kept; a
// trailing separator adds no empty part; an empty text gives no parts.
VariantList componentsFromString(std::string_view text, std::string_view separator);

// The text after the last '.' anywhere in the path, "" when there is none.
std::string getFileExtension(std::string_view path);
// The text after the last '/', the whole path when there is none, "" when it ends with '/'.
std::string getLastPathComponent(std::string_view path);
// The last path component up to its last '.'.
std::string getFileName(std::string_view path);
std::string stringByAppendingPathComponent(std::string_view base, std::string_view component);
// Where `part` first occurs in `path` as whole path components, or npos: "GameResources" is found
// in "/data/GameResources/Units" but not in "/data/GameResources-Android/Units". A '/' at either end
// of `part` is its own boundary.
std::size_t findWholePathComponents(std::string_view path, std::string_view part);
// Removes `part` repeatedly from the left until none is left; an empty part changes nothing.
std::string stringByRemovingOccurrencesOfString(std::string_view text, std::string_view part);
// Left to right, continuing after each inserted replacement; an empty `from` changes nothing.
std::string stringReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// For i = 1..n the first "%i" is replaced by the i-th string ("%1" also matches the start of "%10").
std::string formatString(std::string_view format, const std::vector<std::string>& arguments);
// Non-empty and only the digits 0-9.
bool isNumber(std::string_view text);
bool isStartsWith(std::string_view text, std::string_view prefix);
std::string toLowerCase(std::string_view text);
// Leading spaces skipped, digits read up to the first non-digit; 0 when there are none.
std::uint64_t stringToNumber(std::string_view text);

}  // namespace ww
