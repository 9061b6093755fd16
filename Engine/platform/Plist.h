#pragma once

#include <string>
#include <string_view>

#include "base/Variant.h"

namespace engine {

// Outcome of reading an XML property list. When `ok` is false `value` is null and `error`
// says what was wrong: a damaged document never yields a partial dictionary.
struct PlistResult {
    bool ok = false;
    Variant value;  // the root: a dictionary or a list (a bare scalar root is accepted too)
    std::string error;
};

// Reads XML property lists into Variants, in one pass over the text.
//   dict -> VariantMap, array -> VariantList, string/key -> string (white space kept),
//   true/false -> bool,
//   integer -> int (outside the int range: 64-bit integer, beyond 64 bits: double), real -> double,
//   date -> its text (ISO 8601, unchanged), data -> its base64 text with white space removed
//   (decodeBase64 gives the bytes). Numbers written as <string> stay strings.
// A duplicate key keeps the last value. Errors are reported with the assertion log line.
class PlistReader {
public:
    static PlistResult parse(std::string_view xml);
};

// Writes Variants as XML property lists (UTF-8, tab-indented, keys in VariantMap order).
//   int/byte/64-bit integer -> integer, double -> real with 17 significant digits (reads back exactly),
//   float -> real in the shortest form that reads back as the same float,
//   null -> an empty string (property lists have no null).
class PlistWriter {
public:
    static std::string write(const Variant& root);
};

inline PlistResult parsePlist(std::string_view xml) {
    return PlistReader::parse(xml);
}
inline std::string writePlist(const Variant& root) {
    return PlistWriter::write(root);
}

// The root dictionary of `xml`, or an empty one (with a log line) when the document is damaged
// or its root is not a dictionary.
VariantMap parsePlistDictionary(std::string_view xml);
// The same for a list root.
VariantList parsePlistList(std::string_view xml);

// Base64 helpers for <data> values. Decoding skips white space; `ok` turns false on other
// characters outside the alphabet.
std::string encodeBase64(std::string_view bytes);
std::string decodeBase64(std::string_view text, bool* ok = nullptr);

}  // namespace engine
