/*
 * Reads and writes XML property lists as Variant trees, and converts between bytes and base64
 * text. PlistReader::parse runs a one-pass recursive parser whose cursor only moves through the
 * caller's text; value() dispatches on the element name, and dict() and array() call it again for
 * their contents. The first error is kept and a false result unwinds the whole recursion. Names
 * and plain text stay views into the input, and decoded text shares one buffer, so a view must be
 * used before the next text is read. PlistWriter walks a tree the other way, through XmlOut,
 * spelling values so that the reader accepts them.
 */
#include "platform/Plist.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "base/Log.h"

namespace engine {

namespace {

// Deeper documents are refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Returns a narrower view of the same characters; nothing is copied.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The whole text must be a number: "1.5x" fails because from_chars stops before the x. A leading
// plus is removed by hand since from_chars does not accept one, so "+1.5" reads as 1.5 and the
// writer's "+infinity" matches the name below. from_chars ignores the locale, so the decimal
// separator is a point everywhere.
bool parseDouble(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text == "infinity" || text == "inf") {
        out = std::numeric_limits<double>::infinity();
        return true;
    }
    if (text == "-infinity" || text == "-inf") {
        out = -std::numeric_limits<double>::infinity();
        return true;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Character classes of the XML reader, one table lookup per character.
enum CharClass : unsigned char { kSpace = 1, kNameStart = 2, kNameChar = 4, kTextStop = 8 };

// A table of class bits for each byte value, built at compile time. Bytes from 0x80 up count as
// name characters, so names in UTF-8 pass without being decoded.
struct CharClasses {
    unsigned char of[256] = {};
    constexpr CharClasses() {
        for (int c = 0; c < 256; ++c) {
            const bool start =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
            if (start) of[c] |= kNameStart | kNameChar;
            if ((c >= '0' && c <= '9') || c == '-' || c == '.') of[c] |= kNameChar;
        }
        for (unsigned char c : {' ', '\t', '\n', '\r'}) of[c] |= kSpace;
        // Ends a run of text that can be used as it is.
        for (unsigned char c : {'<', '&', '\r'}) of[c] |= kTextStop;
    }
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise be a negative
    // index.
    bool is(char c, CharClass cls) const { return of[static_cast<unsigned char>(c)] & cls; }
};
constexpr CharClasses kChars;

bool isNameStart(char c) {
    return kChars.is(c, kNameStart);
}

// Scanning eight bytes at a time. `bytesEqual` sets the high bit of each byte of `word` that
// equals `c` (exactly: no borrow crosses bytes).
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t bytesEqual(std::uint64_t word, unsigned char c) {
    // The XOR turns matching bytes into zero. For a zero byte, 0 + 0x7F leaves the high bit clear,
    // and the inversion then sets it. Any other value gets its high bit from the addition (1 +
    // 0x7F = 0x80) or from `x` itself. The largest sum, 0x7F + 0x7F = 0xFE, fits in a byte, so
    // nothing carries into the next one.
    const std::uint64_t x = word ^ (0x0101010101010101ull * c);
    return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

// The first character from `p` on that is not white space (or `end`).
const char* skipSpaces(const char* p, const char* end) {
    // The word scan relies on the first byte in memory being the lowest in the word, which holds
    // only on little-endian machines. Elsewhere the table loop below does all the work, as it does
    // here for the last few bytes.
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t space = bytesEqual(word, ' ') | bytesEqual(word, '\t') |
                                        bytesEqual(word, '\n') | bytesEqual(word, '\r');
            // `space` marks the white space, so its complement, cut to the high bits, marks the
            // rest. The lowest mark belongs to the first such byte: a mark at bit 23 gives 23 >> 3
            // = 2, the third byte.
            if (const std::uint64_t other = ~space & kHighBits) return p + (std::countr_zero(other) >> 3);
        }
    }
    while (p != end && kChars.is(*p, kSpace)) ++p;
    return p;
}

// The first '<', '&' or carriage return from `p` on (or `end`).
const char* findTextStop(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t stops =
                bytesEqual(word, '<') | bytesEqual(word, '&') | bytesEqual(word, '\r');
            // Same step as in skipSpaces, but the marks are the wanted bytes themselves and need
            // no inversion.
            if (stops) return p + (std::countr_zero(stops) >> 3);
        }
    }
    while (p != end && !kChars.is(*p, kTextStop)) ++p;
    return p;
}

// `text` equals `literal`, whose length is a compile-time constant (so the comparison is a
// couple of loads rather than a call).
template <std::size_t N>
bool equals(std::string_view text, const char (&literal)[N]) {
    // N includes the literal's terminating zero, hence N - 1. The sizes are compared first so that
    // memcmp stays inside `text`.
    return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
}

// Encodes a code point as one to four bytes, the lead byte carrying the top bits and each further
// byte six more. U+00E9 takes the two-byte branch: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. The
// caller has limited `code` to 0x10FFFF, which four bytes can hold.
void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A start tag just read: its name and whether it closed itself (<true/>).
struct StartTag {
    // A view of the document, which lets endTag compare it with the closing name without a copy.
    std::string_view name;
    bool empty = false;
};

// Reads a property list straight from its XML text in one pass, building the Variants as it
// goes. It accepts the XML that property list files use (declaration, doctype, comments,
// processing instructions, attributes, CDATA, character references, any line endings) and
// rejects anything malformed or not a property list.
class PlistParser {
public:
    // The parser keeps pointers into `xml` and does not own it, so the text must outlive the
    // parser.
    explicit PlistParser(std::string_view xml)
        : begin_(xml.data()), p_(xml.data()), end_(xml.data() + xml.size()) {}

    const std::string& error() const { return error_; }

    bool parseDocument(Variant& out) {
        // A UTF-8 byte order mark is stepped over; it would otherwise count as text before the
        // root.
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        bool haveRoot = false;
        // The loop goes on after the root element, so whatever follows it is examined too:
        // comments and white space pass, a second element or stray text is an error.
        while (true) {
            if (!skipMisc(true)) return false;
            if (p_ == end_) break;
            if (*p_ != '<') return fail("text outside the root element");
            // An end tag or an unknown "<!" construct lands here, as does a lone '<' at the very
            // end.
            if (p_ + 1 == end_ || !isNameStart(p_[1]))
                return syntaxError("bad markup outside the root element");
            if (haveRoot) return fail("more than one root element");
            haveRoot = true;
            if (!rootElement(out)) return false;
        }
        if (!haveRoot) return syntaxError("no root element");
        return true;
    }

private:
    // ---- errors ----

    bool fail(std::string message) {
        // Only the first error is stored, because it is the one nearest to the cause; the offset
        // counts bytes from the start of the text, a byte order mark included. The result is false
        // in all cases so that callers can write `return fail(...)`.
        if (error_.empty()) error_ = std::move(message) + " at offset " + std::to_string(p_ - begin_);
        return false;
    }
    bool syntaxError(const char* what) { return fail(std::string("XML error: ") + what); }
    bool endOfDocument() { return syntaxError("unexpected end of document"); }

    // ---- markup ----

    bool startsWith(const char* literal, std::size_t length) const {
        // The length is checked first, so memcmp does not read past the end of the text.
        return static_cast<std::size_t>(end_ - p_) >= length && std::memcmp(p_, literal, length) == 0;
    }

    void skipSpace() { p_ = skipSpaces(p_, end_); }

    // Moves past `terminator`, which must follow before the end of the text.
    bool skipPast(const char* terminator, std::size_t length) {
        std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
        std::size_t at = rest.find(std::string_view(terminator, length));
        if (at == std::string_view::npos) {
            // Moving to the end makes the reported offset the length of the document, where the
            // terminator was still missing.
            p_ = end_;
            return endOfDocument();
        }
        p_ += at + length;
        return true;
    }

    // Finds the '>' that closes the doctype. One inside quotes or inside the square brackets of an
    // internal subset does not count: in <!DOCTYPE plist [<!ELEMENT a ANY>]> the first '>' is
    // passed at bracket depth 1 and the second ends the scan.
    bool skipDoctype() {
        p_ += 9;  // <!DOCTYPE
        char quote = 0;
        int brackets = 0;
        for (; p_ != end_; ++p_) {
            const char c = *p_;
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++p_;
                return true;
            }
        }
        return endOfDocument();
    }

    // Skips white space, comments and processing instructions (and a doctype where allowed).
    bool skipMisc(bool doctype) {
        // Stops with true at the first thing it does not skip and leaves the cursor there, so the
        // caller decides whether an end tag, an element, text or the end of the document is
        // acceptable. False means only that a construct was not closed.
        while (true) {
            skipSpace();
            if (p_ == end_ || *p_ != '<' || end_ - p_ < 2) return true;
            if (p_[1] == '?') {
                if (!skipPast("?>", 2)) return false;
            } else if (startsWith("<!--", 4)) {
                // The opening is stepped over before the search, so its own dashes cannot serve as
                // part of the closing "-->".
                p_ += 4;
                if (!skipPast("-->", 3)) return false;
            } else if (doctype && startsWith("<!DOCTYPE", 9)) {
                if (!skipDoctype()) return false;
            } else {
                return true;
            }
        }
    }

    // A property-list element name at `p_`, recognised whole; empty for any other name.
    template <std::size_t N>
    std::string_view known(const char (&literal)[N]) const {
        constexpr std::size_t size = N - 1;
        // One more byte than the name is required, because the next character must show that the
        // name ends there: "keys" must not pass for "key". A name cut off by the end of the
        // document is left to the general scan in name().
        if (static_cast<std::size_t>(end_ - p_) > size && std::memcmp(p_, literal, size) == 0 &&
            !kChars.is(p_[size], kNameChar))
            return {p_, size};
        return {};
    }
    // The first letter leaves one candidate for known() to confirm, except for 'd', which three
    // names share.
    std::string_view knownName() const {
        if (p_ == end_) return {};
        switch (*p_) {
            case 'k':
                return known("key");
            case 's':
                return known("string");
            case 'i':
                return known("integer");
            case 'r':
                return known("real");
            case 'd':
                // Four bytes must be there before p_[3] is read. An 'i' in second place can only
                // be "dict"; after that the fourth letter tells "date" from "data".
                if (end_ - p_ < 4) return {};
                if (p_[1] == 'i') return known("dict");
                return p_[3] == 'e' ? known("date") : known("data");
            case 'a':
                return known("array");
            case 't':
                return known("true");
            case 'f':
                return known("false");
            case 'p':
                return known("plist");
            default:
                return {};
        }
    }

    // Reads a name and moves past it. The quick check for property-list names and the general loop
    // give the same view for the same text. The first character is not checked here, and the view
    // is empty when no name character is found.
    std::string_view name() {
        if (std::string_view common = knownName(); !common.empty()) {
            p_ += common.size();
            return common;
        }
        const char* start = p_;
        while (p_ != end_ && kChars.is(*p_, kNameChar)) ++p_;
        return {start, static_cast<std::size_t>(p_ - start)};
    }

    // Reads "<name attributes...>" or "<name .../>", `p_` being on the '<'.
    bool startTag(StartTag& tag) {
        ++p_;
        tag.name = name();
        if (p_ != end_ && *p_ == '>') {  // the common case: no attributes
            ++p_;
            return true;
        }
        while (true) {
            // Remembered so that a missing space before an attribute can be noticed: in a="1"b="2"
            // the cursor has not moved when b is reached, and the tag is refused.
            const char* beforeSpace = p_;
            skipSpace();
            if (p_ == end_) return endOfDocument();
            if (*p_ == '>') {
                ++p_;
                return true;
            }
            // A slash must be followed directly by '>', so "<true/>" is accepted and "<true/ >" is
            // not.
            if (*p_ == '/') {
                if (++p_ == end_) return endOfDocument();
                if (*p_ != '>') return syntaxError("bad start tag");
                ++p_;
                tag.empty = true;
                return true;
            }
            if (beforeSpace == p_ || !isNameStart(*p_)) return syntaxError("bad attribute");
            // Attributes are checked for form and then dropped; neither name nor value is kept.
            name();
            skipSpace();
            if (p_ == end_) return endOfDocument();
            if (*p_ != '=') return syntaxError("attribute without a value");
            ++p_;
            skipSpace();
            if (p_ == end_) return endOfDocument();
            const char quote = *p_;
            if (quote != '"' && quote != '\'') return syntaxError("attribute value without quotes");
            ++p_;
            // Looking for the matching quote alone lets the value hold '>' or the other kind of
            // quote without ending the tag.
            const void* close = std::memchr(p_, quote, static_cast<std::size_t>(end_ - p_));
            if (!close) {
                p_ = end_;
                return endOfDocument();
            }
            p_ = static_cast<const char*>(close) + 1;
        }
    }

    // Reads "</name>", `p_` being on the '<'. `expected` is the name in the start tag, a view of
    // the document.
    bool endTag(std::string_view expected) {
        // Callers have seen "</" through atEndTag, so two bytes can be skipped unchecked.
        p_ += 2;
        const char* start = p_;
        const std::size_t size = expected.size();
        // The quick route needs '>' exactly where the expected name would end. Anything else, such
        // as "</key >", is settled by the general route further down.
        if (static_cast<std::size_t>(end_ - p_) > size && p_[size] == '>') {
            // Tag names are short: one word comparison where eight bytes can be read on both
            // sides (`expected` lies in the document too), a plain loop otherwise.
            bool same;
            if (size <= 8 && end_ - p_ >= 8 && end_ - expected.data() >= 8) {
                std::uint64_t a, b;
                std::memcpy(&a, p_, 8);
                std::memcpy(&b, expected.data(), 8);
                // Keeps the first `size` bytes of the word: for "key" the mask is (1 << 24) - 1 =
                // 0xFFFFFF, so the bytes after the name do not matter. Size 8 is separate because
                // shifting a 64-bit value by 64 is undefined.
                const std::uint64_t mask = size == 8 ? ~0ull : (1ull << (size * 8)) - 1;
                same = std::endian::native == std::endian::little
                           ? ((a ^ b) & mask) == 0
                           : std::memcmp(p_, expected.data(), size) == 0;
            } else {
                std::size_t i = 0;
                while (i < size && p_[i] == expected[i]) ++i;
                same = i == size;
            }
            if (same) {
                p_ += size + 1;
                return true;
            }
        }
        // Reads the name in full and allows white space before the '>'.
        std::string_view found = name();
        skipSpace();
        if (p_ == end_) return endOfDocument();
        if (found != expected || *p_ != '>') {
            // Back to the start of the name, so that the reported offset points at the wrong tag
            // and not behind it.
            p_ = start;
            return syntaxError("mismatched end tag");
        }
        ++p_;
        return true;
    }

    bool atEndTag() const { return end_ - p_ >= 2 && p_[0] == '<' && p_[1] == '/'; }
    bool atStartTag() const { return end_ - p_ >= 2 && p_[0] == '<' && isNameStart(p_[1]); }

    // ---- text ----

    // Appends the character reference or entity at `p_` ('&'); an unknown one is kept as text.
    void reference(std::string& out) {
        // Only 12 bytes, the ampersand included, are searched for the semicolon. That leaves room
        // for a body of ten characters, enough for "#x10FFFF", and keeps a stray ampersand from
        // scanning the rest of the document.
        const char* semicolon = static_cast<const char*>(
            std::memchr(p_, ';', static_cast<std::size_t>(std::min<std::ptrdiff_t>(end_ - p_, 12))));
        if (semicolon) {
            std::string_view body(p_ + 1, static_cast<std::size_t>(semicolon - p_ - 1));
            char single = 0;
            if (body == "lt")
                single = '<';
            else if (body == "gt")
                single = '>';
            else if (body == "amp")
                single = '&';
            else if (body == "quot")
                single = '"';
            else if (body == "apos")
                single = '\'';
            if (single) {
                out += single;
                p_ = semicolon + 1;
                return;
            }
            if (body.size() >= 2 && body[0] == '#') {
                // In "&#x41;" the body is "#x41": the digits "41" are read in base 16 and give 65,
                // the letter A. "&#65;" gives the same through base 10.
                const bool hex = body[1] == 'x';
                std::string_view digits = body.substr(hex ? 2 : 1);
                unsigned long code = 0;
                auto [end, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
                // All digits must be used and the value must be a possible code point; otherwise
                // the reference falls through and is kept as text.
                if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size() &&
                    code <= 0x10FFFF) {
                    appendUtf8(out, code);
                    p_ = semicolon + 1;
                    return;
                }
            }
        }
        // Only the ampersand is consumed. The characters after it are then read as ordinary text,
        // so "&foo;" comes out unchanged.
        out += '&';
        ++p_;
    }

    // The text content of the element whose start tag was just read, up to and including its
    // end tag. Usually a view of the document itself; decoded into `text_` when it holds
    // references, CDATA, comments or carriage returns.
    bool textContent(std::string_view tagName, std::string_view& out) {
        const char* start = p_;
        p_ = findTextStop(p_, end_);
        // When the first stop is the end tag, the text needs no decoding and is handed out as a
        // view of the document.
        if (atEndTag()) {
            out = {start, static_cast<std::size_t>(p_ - start)};
            return endTag(tagName);
        }
        // The buffer is reused for each decoded text, so a view handed out from it holds only
        // until the next call that decodes.
        text_.assign(start, p_);
        while (true) {
            if (p_ == end_) return endOfDocument();
            const char c = *p_;
            if (c == '&') {
                reference(text_);
            } else if (c == '\r') {
                text_ += '\n';
                // Line endings become a single line feed: both "\r\n" and a lone "\r" add one
                // '\n'.
                if (++p_ != end_ && *p_ == '\n') ++p_;
            } else if (atEndTag()) {
                out = text_;
                return endTag(tagName);
            } else if (startsWith("<![CDATA[", 9)) {
                p_ += 9;
                const char* cdata = p_;
                if (!skipPast("]]>", 3)) return false;
                // The cursor is now behind "]]>", so p_ - 3 is where the content ends. Ampersands
                // and '<' in between are copied as they stand; only line endings are converted.
                for (const char* q = cdata; q != p_ - 3; ++q) {
                    if (*q != '\r') {
                        text_ += *q;
                    } else {
                        text_ += '\n';
                        if (q + 1 != p_ - 3 && q[1] == '\n') ++q;
                    }
                }
            } else if (startsWith("<!--", 4)) {
                p_ += 4;
                if (!skipPast("-->", 3)) return false;
            } else if (end_ - p_ >= 2 && p_[1] == '?') {
                if (!skipPast("?>", 2)) return false;
            } else if (atStartTag()) {
                return fail("element inside <" + std::string(tagName) + ">");
            } else {
                return syntaxError("bad markup in text");
            }
            // Each turn handles one special spot and then copies the plain run up to the next one,
            // so the loop is back on a stop character or at the end.
            const char* run = p_;
            p_ = findTextStop(p_, end_);
            text_.append(run, p_);
        }
    }

    // ---- values ----

    bool rootElement(Variant& out) {
        StartTag tag;
        const char* tagStart = p_;
        if (!startTag(tag)) return false;
        if (!equals(tag.name, "plist")) {
            // Without a <plist> wrapper the root element is itself the value, so the cursor goes
            // back and value() reads the tag again.
            p_ = tagStart;
            return value(out, 0);
        }
        if (tag.empty) return fail("empty <plist>");
        bool haveValue = false;
        while (true) {
            if (!skipMisc(false)) return false;
            if (p_ == end_) return endOfDocument();
            if (atEndTag()) {
                if (!endTag(tag.name)) return false;
                // A wrapper holding only white space or comments is refused, like <plist/>.
                return haveValue || fail("empty <plist>");
            }
            if (haveValue || !atStartTag()) return fail("<plist> must hold exactly one value");
            haveValue = true;
            if (!value(out, 0)) return false;
        }
    }

    // Reads the element at `p_` into `out`, which is null.
    bool value(Variant& out, int depth) {
        // The root value has depth 0 and each array or dict adds one, so depth 256 is still read
        // and 257 is refused. The check comes before any recursion.
        if (depth > kMaxDepth) return fail("nesting too deep");
        StartTag tag;
        if (!startTag(tag)) return false;
        const std::string_view n = tag.name;
        // Switching on the length first leaves at most five names to compare; a name of any other
        // length goes straight to the error.
        switch (n.size()) {
            case 3:
                if (equals(n, "key")) return fail("expected a value, found <key>");
                break;
            case 4:
                if (equals(n, "dict")) return dict(tag, out, depth);
                if (equals(n, "real")) return real(tag, out);
                if (equals(n, "true")) return boolean(tag, out, true);
                // A date is kept as its text, without a check of its form, and becomes a string
                // Variant.
                if (equals(n, "date")) return string(tag, out);
                if (equals(n, "data")) return data(tag, out);
                break;
            case 5:
                if (equals(n, "array")) return array(tag, out, depth);
                if (equals(n, "false")) return boolean(tag, out, false);
                break;
            case 6:
                if (equals(n, "string")) return string(tag, out);
                break;
            case 7:
                if (equals(n, "integer")) return integer(tag, out);
                break;
            default:
                break;
        }
        return fail("unknown element <" + std::string(n) + ">");
    }

    // Gives <string/> and <string></string> the same empty text; the self-closed form has no end
    // tag to read.
    bool scalarText(const StartTag& tag, std::string_view& out) {
        if (tag.empty) {
            out = {};
            return true;
        }
        return textContent(tag.name, out);
    }

    bool string(const StartTag& tag, Variant& out) {
        std::string_view text;
        if (!scalarText(tag, text)) return false;
        // Copies the text, because the view may point into the shared buffer.
        out = Variant(std::string(text));
        return true;
    }

    bool data(const StartTag& tag, Variant& out) {
        std::string_view text;
        if (!scalarText(tag, text)) return false;
        std::string compact;
        // The value stays base64 text with the white space taken out: "TW Fu" is stored as "TWFu".
        // Decoding serves only as a check here, and its bytes are discarded.
        compact.reserve(text.size());
        for (char c : text)
            if (!isSpace(c)) compact += c;
        bool valid = false;
        decodeBase64(compact, &valid);
        if (!valid) return fail("bad base64 in <data>");
        out = Variant(std::move(compact));
        return true;
    }

    bool integer(const StartTag& tag, Variant& out) {
        std::string_view text;
        if (!scalarText(tag, text)) return false;
        text = trimmed(text);
        std::string_view digits = text;
        // from_chars takes a minus but not a plus, so the plus is removed first. `text` keeps it
        // for the error message.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        long long number = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
            out = Variant(number);  // an int, or a 64-bit integer beyond the int range
            return true;
        }
        // Beyond 64 bits: still a number, kept as a double.
        double wide = 0;
        // Only a number too large for 64 bits gets this second try: 9223372036854775808, one
        // beyond the largest long long, becomes a double and may lose low digits. Text such as
        // "12x" does not come here and fails.
        if (ec == std::errc::result_out_of_range && parseDouble(digits, wide)) {
            out = Variant(wide);
            return true;
        }
        return fail("bad <integer> '" + std::string(text) + "'");
    }

    bool real(const StartTag& tag, Variant& out) {
        std::string_view text;
        if (!scalarText(tag, text)) return false;
        text = trimmed(text);
        double number = 0;
        if (!parseDouble(text, number)) return fail("bad <real> '" + std::string(text) + "'");
        out = Variant(number);
        return true;
    }

    bool boolean(const StartTag& tag, Variant& out, bool flag) {
        // <true></true> is accepted like <true/>, with nothing but white space, comments or
        // processing instructions between the tags.
        if (!tag.empty) {
            if (!skipMisc(false)) return false;
            if (!atEndTag()) return fail("content inside <" + std::string(tag.name) + ">");
            if (!endTag(tag.name)) return false;
        }
        out = Variant(flag);
        return true;
    }

    bool array(const StartTag& tag, Variant& out, int depth) {
        if (tag.empty) {
            out = Variant(VariantList());
            return true;
        }
        // Items gather on a stack shared by all arrays, so that each list is allocated once,
        // at its final size.
        const std::size_t first = items_.size();
        while (true) {
            if (!skipMisc(false)) return false;
            if (p_ == end_) return endOfDocument();
            if (atEndTag()) break;
            if (!atStartTag()) return fail("text inside <array>");
            // Read into a local and pushed afterwards: a nested array also pushes to `items_`,
            // which may reallocate and would leave a reference into it dangling.
            Variant item;
            if (!value(item, depth + 1)) return false;
            items_.push_back(std::move(item));
        }
        if (!endTag(tag.name)) return false;
        // Nested arrays have removed their own items by now, so everything from `first` on belongs
        // to this one. If an outer array has gathered two items, the inner one starts at 2, adds
        // its own, moves them out and shrinks the stack back to 2. An error leaves items behind,
        // but it also ends the parse.
        const auto from = items_.begin() + static_cast<std::ptrdiff_t>(first);
        out = Variant(VariantList(std::make_move_iterator(from), std::make_move_iterator(items_.end())));
        items_.erase(from, items_.end());
        return true;
    }

    bool dict(const StartTag& tag, Variant& out, int depth) {
        // Entries are built directly inside `out` through this reference, so nothing is copied
        // when the dictionary is complete.
        VariantMap& map = out.asValueMap();
        if (tag.empty) return true;
        while (true) {
            if (!skipMisc(false)) return false;
            if (p_ == end_) return endOfDocument();
            if (atEndTag()) return endTag(tag.name);
            if (!startsWith("<key", 4)) return fail("expected <key> in <dict>");
            StartTag keyTag;
            if (!startTag(keyTag)) return false;
            // The prefix test above also lets "<keys>" through, so the full name is compared here.
            if (!equals(keyTag.name, "key")) return fail("expected <key> in <dict>");
            std::string_view key;
            if (!scalarText(keyTag, key)) return false;
            // `key` may be a view into `text_`. Skipping white space and comments leaves that
            // buffer alone, but reading the value may overwrite it, so the entry has to be created
            // before value() is called.
            if (!skipMisc(false)) return false;
            if (p_ == end_) return endOfDocument();
            if (atEndTag()) return fail("<key> without a value");
            if (!atStartTag()) return fail("text inside <dict>");
            // Files we write have sorted keys, so the end is the right place nearly always; the
            // entry is built in place, its key straight from the text.
            const std::size_t sizeBefore = map.size();
            auto it = map.emplace_hint(map.end(), std::piecewise_construct, std::forward_as_tuple(key),
                                       std::forward_as_tuple());
            // emplace_hint returns the existing entry when the key is there already, and an
            // unchanged size is the sign of it. The old value must go because value() expects
            // null: a repeated <dict> would otherwise add to the earlier one's entries.
            if (map.size() == sizeBefore) it->second = Variant();  // a repeated key: the last value wins
            if (!value(it->second, depth + 1)) return false;
        }
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    std::string error_;
    // Decoded text of the element read last; textContent hands out views of it.
    std::string text_;
    // Items of all arrays still open, the outermost first.
    std::vector<Variant> items_;
};

// Starts from a fresh result, so a tree that was half built before the error is not passed on;
// `ok` is left at its default.
PlistResult failure(std::string error) {
    WW_ASSERT_FAIL("property list rejected: %s", error.c_str());
    PlistResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

PlistResult PlistReader::parse(std::string_view xml) {
    PlistParser parser(xml);
    PlistResult result;
    if (!parser.parseDocument(result.value)) return failure(parser.error());
    result.ok = true;
    return result;
}

namespace {

// Appends a Variant tree to a string it does not own, an element per line and one tab per level of
// depth. Calls run from value() to map() or list() and back for each child.
class XmlOut {
public:
    explicit XmlOut(std::string& out) : out_(out) {}

    void value(const Variant& v, int depth) {
        switch (v.getType()) {
            case Variant::Type::Map:
                map(v.asValueMap(), depth);
                break;
            case Variant::Type::List:
                list(v.asValueList(), depth);
                break;
            case Variant::Type::Bool:
                line(depth, v.asBool() ? "<true/>" : "<false/>");
                break;
            // The three integer types are written alike, so the type is not preserved: the reader
            // chooses one by the size of the number.
            case Variant::Type::Byte:
            case Variant::Type::Integer:
            case Variant::Type::Int64:
                indent(depth);
                out_ += "<integer>";
                out_ += std::to_string(v.asInt64());
                out_ += "</integer>\n";
                break;
            case Variant::Type::Float:
                real(v.asFloat(), depth);
                break;
            case Variant::Type::Double:
                real(v.asDouble(), depth);
                break;
            case Variant::Type::String:
                indent(depth);
                out_ += "<string>";
                escaped(v.asString());
                out_ += "</string>\n";
                break;
            // The format has no null element here, so null is written as an empty string and reads
            // back as a string, not as null.
            case Variant::Type::Null:
                line(depth, "<string></string>");
                break;
        }
    }

private:
    void map(const VariantMap& m, int depth) {
        if (m.empty()) return line(depth, "<dict/>");
        line(depth, "<dict>");
        for (const auto& [key, v] : m) {
            indent(depth + 1);
            out_ += "<key>";
            escaped(key);
            out_ += "</key>\n";
            value(v, depth + 1);
        }
        line(depth, "</dict>");
    }

    void list(const VariantList& l, int depth) {
        if (l.empty()) return line(depth, "<array/>");
        line(depth, "<array>");
        for (const Variant& v : l) value(v, depth + 1);
        line(depth, "</array>");
    }

    template <class Number>
    void real(Number number, int depth) {
        indent(depth);
        out_ += "<real>";
        // Values that are not finite are spelled out before to_chars is reached. The infinities
        // use the words parseDouble looks for once it has removed the plus.
        if (std::isnan(number)) {
            out_ += "nan";
        } else if (std::isinf(number)) {
            out_ += number > 0 ? "+infinity" : "-infinity";
        } else {
            char buffer[64];
            std::to_chars_result r;
            // A float gets the shortest text that reads back as the same float, so 0.1f is written
            // as 0.1. A double gets 17 significant digits, enough to restore it exactly, so 0.1 is
            // written as 0.10000000000000001. Both fit the buffer easily.
            if constexpr (std::is_same_v<Number, float>)
                r = std::to_chars(buffer, buffer + sizeof buffer, number);
            else
                r = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 17);
            out_.append(buffer, r.ptr);
        }
        out_ += "</real>\n";
    }

    // Works character by character, so the ampersand of an inserted entity is not escaped again.
    // Quotes need no escape because the text goes between tags and not into attributes.
    void escaped(std::string_view text) {
        for (char c : text) {
            switch (c) {
                case '&':
                    out_ += "&amp;";
                    break;
                case '<':
                    out_ += "&lt;";
                    break;
                case '>':
                    out_ += "&gt;";
                    break;
                case '\r':  // would be read back as a line feed otherwise
                    out_ += "&#13;";
                    break;
                default:
                    out_ += c;
            }
        }
    }

    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }
    void line(int depth, const char* text) {
        indent(depth);
        out_ += text;
        out_ += '\n';
    }

    std::string& out_;
};

}  // namespace

std::string PlistWriter::write(const Variant& root) {
    std::string out;
    // Saves the first few reallocations; longer documents still grow the string as needed.
    out.reserve(4096);
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // The root value starts at depth 0, in the same column as <plist>, and reading the result
    // gives that value back without the wrapper.
    XmlOut(out).value(root, 0);
    out += "</plist>\n";
    return out;
}

VariantMap parsePlistDictionary(std::string_view xml) {
    PlistResult result = PlistReader::parse(xml);
    // failure() has already reported a rejected text, so only a wrong root type is reported below.
    if (!result.ok) return {};
    if (!result.value.isMap()) {
        WW_ASSERT_FAIL("property list root is %s, not a dictionary", variantTypeName(result.value.getType()));
        return {};
    }
    return result.value.asValueMap();
}

VariantList parsePlistList(std::string_view xml) {
    PlistResult result = PlistReader::parse(xml);
    if (!result.ok) return {};
    // A dictionary root is reported and gives an empty list, so the caller cannot tell it from an
    // empty <array/> by the result alone.
    if (!result.value.isList()) {
        WW_ASSERT_FAIL("property list root is %s, not a list", variantTypeName(result.value.getType()));
        return {};
    }
    return result.value.asValueList();
}

namespace {
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of the alphabet above: gives the position of `c` in it, so 'a' is 26 and '0' is 52.
// A character outside it, '=' included, gives -1.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string encodeBase64(std::string_view bytes) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form a 24-bit number that is cut into four 6-bit digits: "Man" is 0x4D616E,
        // with digits 19, 22, 5 and 46, which gives "TWFu". The casts keep bytes from 0x80 up from
        // being sign-extended over their neighbours.
        unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    // One or two bytes may remain. The missing ones count as zero bits, and padding fills the
    // group to four characters: "M" becomes "TQ==" and "Ma" becomes "TWE=".
    if (rest > 0) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string decodeBase64(std::string_view text, bool* ok) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    // Only the lowest `bits` bits are still waiting to be output. Older ones are shifted up and
    // out of the unsigned value, which is well defined, and the 0xFF mask hides those that remain.
    unsigned accumulator = 0;
    int bits = 0;
    bool valid = true;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int digit = base64Digit(c);
        // After the first '=' only more padding or white space may follow; a further digit makes
        // the text invalid, as does a character outside the alphabet.
        if (digit < 0 || padding) {
            valid = false;
            break;
        }
        accumulator = (accumulator << 6) | static_cast<unsigned>(digit);
        bits += 6;
        // For "TWFu" the second digit brings 12 bits: one byte goes out and 4 bits stay. The third
        // makes 10 and leaves 2, and the fourth makes 8 and leaves none.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    // The bytes decoded before a bad character are still returned, so only `ok` tells a caller
    // that the text was invalid; it may be null when that does not matter.
    if (ok) *ok = valid;
    return out;
}

}  // namespace engine
