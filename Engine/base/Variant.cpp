/*
 * Converts a tagged data value between its kinds and gives access to the lists and dictionaries it
 * may hold. getType() is the index of the stored alternative, so the std::get calls rely on the
 * enum and the alternatives of Data standing in the same order. In numeric reads, kinds without a
 * case of their own end up in asDouble(). Containers sit behind shared pointers: const access
 * reads the shared object, writable access clones it first when another Variant holds it too.
 */
#include "base/Variant.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/Log.h"

namespace engine {

const Variant Variant::Null;
const VariantMap Variant::EmptyMap;
const VariantList Variant::EmptyList;

namespace {

// std::from_chars accepts neither leading white space nor a plus sign, so both are stepped over: "
// +5" becomes "5".
std::string_view numberStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    return text.substr(i);
}

// Reads the number at the front and ignores what follows, so "12px" gives 12. Text with no number
// gives 0, and so does one out of range such as "1e999".
double parseDecimal(std::string_view text) {
    text = numberStart(text);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc()) return 0;
    return value;
}

// Whole numbers in text are read exactly (a double keeps only 53 bits); other text as a real.
long long parseInteger(std::string_view text) {
    std::string_view digits = numberStart(text);
    long long value = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The integer parse stops at the first character that is not a digit. A '.' or an exponent
    // there means a real: "1.5e3" stops after the 1 and is read again as 1500, while "12px" stays
    // 12. The end test comes first because result.ptr must not be read at the end of the text.
    const bool whole =
        result.ec == std::errc() && (result.ptr == digits.data() + digits.size() ||
                                     (*result.ptr != '.' && *result.ptr != 'e' && *result.ptr != 'E'));
    if (whole) return value;
    const double real = parseDecimal(text);
    if (!(real == real)) return 0;
    // As a double this constant rounds up to 2^63, one past the largest long long, so >= is needed
    // to keep the cast below in range.
    if (real >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
    if (real <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return static_cast<long long>(real);
}

int clampToInt(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Works in the value's own type because the shortest text differs: the float 0.1 gives "0.1", but
// widened to double it would give "0.10000000149011612".
template <class T>
std::string shortestText(T value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// Picks the kind by range, which keeps Int64 for values no int can hold: 5 is stored as an
// Integer, 3000000000 as an Int64. operator== builds on this.
Variant::Variant(long long v) {
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        data_ = static_cast<int>(v);
    else
        data_ = v;
}

// A bool or a string of digits does not count, though asDouble() converts both.
bool Variant::isNumber() const {
    switch (getType()) {
        case Type::Byte:
        case Type::Integer:
        case Type::Int64:
        case Type::Float:
        case Type::Double:
            return true;
        default:
            return false;
    }
}

double Variant::asDouble() const {
    switch (getType()) {
        case Type::Byte:
            return std::get<unsigned char>(data_);
        case Type::Integer:
            return std::get<int>(data_);
        case Type::Int64:
            return static_cast<double>(std::get<long long>(data_));
        case Type::Float:
            return std::get<float>(data_);
        case Type::Double:
            return std::get<double>(data_);
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::String:
            return parseDecimal(std::get<std::string>(data_));
        default:
            return 0;
    }
}

float Variant::asFloat() const {
    if (getType() == Type::Float) return std::get<float>(data_);
    return static_cast<float>(asDouble());
}

int Variant::asInt() const {
    switch (getType()) {
        case Type::Byte:
            return std::get<unsigned char>(data_);
        case Type::Integer:
            return std::get<int>(data_);
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::Int64: {
            const long long wide = std::get<long long>(data_);
            // The constructor leaves no int-sized value in this kind, so a read that gets here
            // loses data and is reported before clamping.
            WW_ASSERT_FAIL("64-bit integer %lld read as an int", wide);
            return clampToInt(wide);
        }
        // Reals and strings are truncated toward zero and clamped: 2.9 gives 2 and "3000000000"
        // gives 2147483647. The range tests come before the cast because casting an out-of-range
        // value is undefined.
        default: {
            double d = asDouble();
            if (!(d == d)) return 0;
            if (d >= 2147483647.0) return 2147483647;
            if (d <= -2147483648.0) return -2147483647 - 1;
            return static_cast<int>(d);
        }
    }
}

// Variant(unsigned) stores values above 2147483647 as Int64, which asInt() would clamp and report,
// so they are caught first: 3000000000 comes back whole. A negative Integer wraps, -1 giving
// 4294967295.
unsigned Variant::asUnsignedInt() const {
    if (getType() == Type::Int64) {
        const long long wide = std::get<long long>(data_);
        if (wide >= 0 && wide <= std::numeric_limits<unsigned>::max()) return static_cast<unsigned>(wide);
    }
    return static_cast<unsigned>(asInt());
}

long long Variant::asInt64() const {
    switch (getType()) {
        case Type::Int64:
            return std::get<long long>(data_);
        case Type::String:
            return parseInteger(std::get<std::string>(data_));
        case Type::Float:
        case Type::Double: {
            const double d = asDouble();
            if (!(d == d)) return 0;
            if (d >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
            if (d <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
            return static_cast<long long>(d);
        }
        default:
            return asInt();
    }
}

unsigned char Variant::asByte() const {
    return static_cast<unsigned char>(asInt());
}

bool Variant::asBool() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::String: {
            const std::string& s = std::get<std::string>(data_);
            // Spellings are matched exactly; other text is true only if it reads as a non-zero
            // number, so "0.5" is true and "no" is false.
            if (s == "true" || s == "TRUE" || s == "True" || s == "yes" || s == "YES") return true;
            return parseDecimal(s) != 0;
        }
        default:
            return asDouble() != 0;
    }
}

std::string Variant::asString() const {
    switch (getType()) {
        case Type::Byte:
            return std::to_string(std::get<unsigned char>(data_));
        case Type::Integer:
            return std::to_string(std::get<int>(data_));
        case Type::Int64:
            return std::to_string(std::get<long long>(data_));
        case Type::Float:
            return shortestText(std::get<float>(data_));
        case Type::Double:
            return shortestText(std::get<double>(data_));
        case Type::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Type::String:
            return std::get<std::string>(data_);
        default:
            return {};
    }
}

const VariantList& Variant::asValueList() const {
    if (auto p = std::get_if<std::shared_ptr<VariantList>>(&data_)) return **p;
    return EmptyList;
}

const VariantMap& Variant::asValueMap() const {
    if (auto p = std::get_if<std::shared_ptr<VariantMap>>(&data_)) return **p;
    return EmptyMap;
}

// Makes this Variant the sole owner before handing out a writable reference. Ask again after
// copying the Variant: the copy shares the same list, and a write through an older reference would
// show in both.
VariantList& Variant::asValueList() {
    if (getType() != Type::List) {
        if (!isNull()) WW_ASSERT_FAIL("%s used as a list", variantTypeName(getType()));
        data_ = std::make_shared<VariantList>();
    }
    auto& p = std::get<std::shared_ptr<VariantList>>(data_);
    // Clones one level only. Nested containers in the new list are still shared, and are cloned in
    // turn when they are written to.
    if (p.use_count() > 1) p = std::make_shared<VariantList>(*p);
    return *p;
}

VariantMap& Variant::asValueMap() {
    if (getType() != Type::Map) {
        if (!isNull()) WW_ASSERT_FAIL("%s used as a dictionary", variantTypeName(getType()));
        data_ = std::make_shared<VariantMap>();
    }
    auto& p = std::get<std::shared_ptr<VariantMap>>(data_);
    if (p.use_count() > 1) p = std::make_shared<VariantMap>(*p);
    return *p;
}

bool Variant::operator==(const Variant& other) const {
    if (getType() != other.getType()) return false;
    switch (getType()) {
        case Type::List: {
            auto& a = std::get<std::shared_ptr<VariantList>>(data_);
            auto& b = std::get<std::shared_ptr<VariantList>>(other.data_);
            // Comparing data_ directly would compare only the pointers. The pointer test spares
            // unmodified copies the deep walk; it also makes a list holding a NaN equal to its own
            // copy.
            return a == b || *a == *b;
        }
        case Type::Map: {
            auto& a = std::get<std::shared_ptr<VariantMap>>(data_);
            auto& b = std::get<std::shared_ptr<VariantMap>>(other.data_);
            return a == b || *a == *b;
        }
        default:
            return data_ == other.data_;
    }
}

namespace {

// A value's first line is not indented here, since the enclosing call has already written the
// padding and any key. indent counts levels of two spaces each.
void describe(const Variant& v, std::string& out, int indent) {
    std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    switch (v.getType()) {
        case Variant::Type::Null:
            out += "null";
            break;
        case Variant::Type::String:
            out += '"' + v.asString() + '"';
            break;
        case Variant::Type::List: {
            out += "[\n";
            for (const auto& item : v.asValueList()) {
                out += pad + "  ";
                describe(item, out, indent + 1);
                out += ",\n";
            }
            out += pad + "]";
            break;
        }
        case Variant::Type::Map: {
            out += "{\n";
            for (const auto& [key, item] : v.asValueMap()) {
                out += pad + "  " + key + ": ";
                describe(item, out, indent + 1);
                out += ",\n";
            }
            out += pad + "}";
            break;
        }
        default:
            out += v.asString();
    }
}

}  // namespace

std::string Variant::description() const {
    std::string out;
    describe(*this, out, 0);
    return out;
}

// The names go into the reports made by the writable asValueList() and asValueMap().
const char* variantTypeName(Variant::Type type) {
    switch (type) {
        case Variant::Type::Null:
            return "null";
        case Variant::Type::Byte:
            return "byte";
        case Variant::Type::Integer:
            return "integer";
        case Variant::Type::Int64:
            return "64-bit integer";
        case Variant::Type::Float:
            return "float";
        case Variant::Type::Double:
            return "double";
        case Variant::Type::Bool:
            return "bool";
        case Variant::Type::String:
            return "string";
        case Variant::Type::List:
            return "list";
        case Variant::Type::Map:
            return "dictionary";
    }
    return "?";
}

}  // namespace engine
