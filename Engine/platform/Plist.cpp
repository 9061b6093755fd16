#include "platform/Plist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "base/Log.h"

namespace engine {

namespace {

// No comments, processing instructions or doctype nodes are built; entities, CDATA and line
// endings are handled as XML requires.
constexpr unsigned kParseFlags =
    pugi::parse_minimal | pugi::parse_escapes | pugi::parse_cdata | pugi::parse_eol;

// Deeper documents are refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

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

class VariantBuilder {
public:
    const std::string& error() const { return error_; }

    bool build(pugi::xml_node node, Variant& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep", node);
        const char* name = node.name();
        switch (name[0]) {
            case 'd':
                if (std::strcmp(name, "dict") == 0) return buildDict(node, out, depth);
                if (std::strcmp(name, "date") == 0) return buildString(node, out);
                if (std::strcmp(name, "data") == 0) return buildData(node, out);
                break;
            case 'a':
                if (std::strcmp(name, "array") == 0) return buildList(node, out, depth);
                break;
            case 's':
                if (std::strcmp(name, "string") == 0) return buildString(node, out);
                break;
            case 'i':
                if (std::strcmp(name, "integer") == 0) return buildInteger(node, out);
                break;
            case 'r':
                if (std::strcmp(name, "real") == 0) return buildReal(node, out);
                break;
            case 't':
                if (std::strcmp(name, "true") == 0) return buildBool(node, out, true);
                break;
            case 'f':
                if (std::strcmp(name, "false") == 0) return buildBool(node, out, false);
                break;
            default:
                break;
        }
        return fail("unknown element <" + std::string(name) + ">", node);
    }

private:
    bool fail(std::string message, pugi::xml_node node) {
        if (error_.empty()) {
            error_ = std::move(message);
            if (node) error_ += " at offset " + std::to_string(node.offset_debug());
        }
        return false;
    }

    // The text of a scalar element. Usually one text node, whose value is used in place.
    bool text(pugi::xml_node node, std::string_view& out, std::string& storage) {
        pugi::xml_node child = node.first_child();
        if (!child) {
            out = {};
            return true;
        }
        if (!child.next_sibling() && child.type() != pugi::node_element) {
            out = child.value();
            return true;
        }
        storage.clear();
        for (; child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                return fail("element inside <" + std::string(node.name()) + ">", child);
            storage += child.value();
        }
        out = storage;
        return true;
    }

    bool buildString(pugi::xml_node node, Variant& out) {
        pugi::xml_node child = node.first_child();
        if (child && !child.next_sibling() && child.type() != pugi::node_element) {
            out = Variant(std::string(child.value()));
            return true;
        }
        std::string_view view;
        std::string storage;
        if (!text(node, view, storage)) return false;
        out = Variant(std::string(view));
        return true;
    }

    bool buildData(pugi::xml_node node, Variant& out) {
        std::string_view view;
        std::string storage;
        if (!text(node, view, storage)) return false;
        std::string compact;
        compact.reserve(view.size());
        for (char c : view)
            if (!isSpace(c)) compact += c;
        bool valid = false;
        decodeBase64(compact, &valid);
        if (!valid) return fail("bad base64 in <data>", node);
        out = Variant(std::move(compact));
        return true;
    }

    bool buildInteger(pugi::xml_node node, Variant& out) {
        std::string_view view;
        std::string storage;
        if (!text(node, view, storage)) return false;
        view = trimmed(view);
        std::string_view digits = view;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        long long value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                out = Variant(static_cast<int>(value));
            else
                out = Variant(static_cast<double>(value));
            return true;
        }
        // Beyond 64 bits: still a number, kept as a double.
        double wide = 0;
        if (ec == std::errc::result_out_of_range && parseDouble(digits, wide)) {
            out = Variant(wide);
            return true;
        }
        return fail("bad <integer> '" + std::string(view) + "'", node);
    }

    bool buildReal(pugi::xml_node node, Variant& out) {
        std::string_view view;
        std::string storage;
        if (!text(node, view, storage)) return false;
        view = trimmed(view);
        double value = 0;
        if (!parseDouble(view, value)) return fail("bad <real> '" + std::string(view) + "'", node);
        out = Variant(value);
        return true;
    }

    bool buildBool(pugi::xml_node node, Variant& out, bool value) {
        if (node.first_child()) return fail("content inside <" + std::string(node.name()) + ">", node);
        out = Variant(value);
        return true;
    }

    bool buildList(pugi::xml_node node, Variant& out, int depth) {
        std::size_t count = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) ++count;
        VariantList list(count);
        std::size_t index = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling(), ++index) {
            if (child.type() != pugi::node_element) return fail("text inside <array>", child);
            if (!build(child, list[index], depth + 1)) return false;
        }
        out = Variant(std::move(list));
        return true;
    }

    bool buildDict(pugi::xml_node node, Variant& out, int depth) {
        VariantMap map;
        std::string storage;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element || std::strcmp(child.name(), "key") != 0)
                return fail("expected <key> in <dict>", child);
            std::string_view keyText;
            if (!text(child, keyText, storage)) return false;
            pugi::xml_node valueNode = child.next_sibling();
            if (!valueNode) return fail("<key> without a value", child);
            if (valueNode.type() != pugi::node_element) return fail("text inside <dict>", valueNode);
            // Files we write have sorted keys, so the end is the right place nearly always.
            auto it = map.try_emplace(map.end(), std::string(keyText));
            if (!build(valueNode, it->second, depth + 1)) return false;
            child = valueNode;
        }
        out = Variant(std::move(map));
        return true;
    }

    std::string error_;
};

PlistResult failure(std::string error) {
    WW_ASSERT_FAIL("property list rejected: %s", error.c_str());
    PlistResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

PlistResult PlistReader::parse(std::string_view xml) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), kParseFlags, pugi::encoding_utf8);
    if (!parsed)
        return failure(std::string("XML error: ") + parsed.description() + " at offset " +
                       std::to_string(parsed.offset));

    pugi::xml_node root;
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) return failure("text outside the root element");
        if (root) return failure("more than one root element");
        root = child;
    }
    if (!root) return failure("no root element");

    pugi::xml_node value = root;
    if (std::strcmp(root.name(), "plist") == 0) {
        value = root.first_child();
        if (!value) return failure("empty <plist>");
        if (value.type() != pugi::node_element || value.next_sibling())
            return failure("<plist> must hold exactly one value");
    }

    VariantBuilder builder;
    PlistResult result;
    if (!builder.build(value, result.value, 0)) return failure(builder.error());
    result.ok = true;
    return result;
}

namespace {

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
            case Variant::Type::Byte:
            case Variant::Type::Integer:
                indent(depth);
                out_ += "<integer>";
                out_ += std::to_string(v.asInt());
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
        if (std::isnan(number)) {
            out_ += "nan";
        } else if (std::isinf(number)) {
            out_ += number > 0 ? "+infinity" : "-infinity";
        } else {
            char buffer[64];
            std::to_chars_result r;
            if constexpr (std::is_same_v<Number, float>)
                r = std::to_chars(buffer, buffer + sizeof buffer, number);
            else
                r = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 17);
            out_.append(buffer, r.ptr);
        }
        out_ += "</real>\n";
    }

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
    out.reserve(4096);
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    XmlOut(out).value(root, 0);
    out += "</plist>\n";
    return out;
}

VariantMap parsePlistDictionary(std::string_view xml) {
    PlistResult result = PlistReader::parse(xml);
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
    if (!result.value.isList()) {
        WW_ASSERT_FAIL("property list root is %s, not a list", variantTypeName(result.value.getType()));
        return {};
    }
    return result.value.asValueList();
}

namespace {
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    std::size_t rest = bytes.size() - i;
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
        if (digit < 0 || padding) {
            valid = false;
            break;
        }
        accumulator = (accumulator << 6) | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    if (ok) *ok = valid;
    return out;
}

}  // namespace engine
