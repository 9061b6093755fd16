#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/PoolAllocator.h"

namespace engine {

class Variant;
using VariantList = std::vector<Variant>;
// Keys iterate in ascending byte order (std::map): deterministic, and the order property lists
// are written in. Nodes come from a pool: data files and prefab copies make many small maps.
using VariantMap =
    std::map<std::string, Variant, std::less<>, PoolAllocator<std::pair<const std::string, Variant>>>;

// A data value as read from property lists. Lists and dictionaries are shared between copies and
// copied on the first write, so copying a Variant is cheap however deep it is.
class Variant {
public:
    // Integer holds every whole number that fits an int; Int64 only those outside that range, so
    // one number always has one kind (and equal numbers compare equal).
    enum class Type { Null, Byte, Integer, Int64, Float, Double, Bool, String, List, Map };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(unsigned char v) : data_(v) {}
    Variant(int v) : data_(v) {}
    Variant(unsigned v) : Variant(static_cast<long long>(v)) {}
    Variant(long v) : Variant(static_cast<long long>(v)) {}
    Variant(long long v);
    Variant(float v) : data_(v) {}
    Variant(double v) : data_(v) {}
    Variant(bool v) : data_(v) {}
    Variant(const char* v) : data_(std::string(v)) {}
    // Other pointers would silently become bools; refuse them at compile time.
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>) Variant(T*)
    = delete;
    Variant(std::string v) : data_(std::move(v)) {}
    Variant(std::string_view v) : data_(std::string(v)) {}
    Variant(VariantList v) : data_(std::make_shared<VariantList>(std::move(v))) {}
    Variant(VariantMap v) : data_(std::make_shared<VariantMap>(std::move(v))) {}

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }
    bool isNumber() const;
    bool isString() const { return getType() == Type::String; }
    bool isList() const { return getType() == Type::List; }
    bool isMap() const { return getType() == Type::Map; }

    // Conversions: a string is parsed as a decimal number (text that is not a number gives 0),
    // a bool gives 1 or 0, null and containers give 0.
    unsigned char asByte() const;
    // Beyond the int range a number is clamped to it; a 64-bit integer that does not fit is also
    // reported (it was meant exactly, and the reader lost it).
    int asInt() const;
    // An unsigned int as stored by Variant(unsigned); other values as asInt() gives them.
    unsigned asUnsignedInt() const;
    // Exact for integers; reals are truncated and clamped to the 64-bit range (NaN gives 0).
    long long asInt64() const;
    float asFloat() const;
    double asDouble() const;
    // Numbers: non-zero; strings: "true"/"yes" or a non-zero number.
    bool asBool() const;
    // Numbers give their decimal text (shortest form that reads back the same), bools "true"/"false".
    std::string asString() const;

    // The list or dictionary; an empty one when the value is of another kind.
    const VariantList& asValueList() const;
    const VariantMap& asValueMap() const;
    // Writable access. Null becomes an empty container; another kind is a programming error:
    // it is reported and the value is replaced by an empty container.
    VariantList& asValueList();
    VariantMap& asValueMap();

    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

    // A readable dump for logs and test failures.
    std::string description() const;

    static const Variant Null;
    static const VariantMap EmptyMap;
    static const VariantList EmptyList;

private:
    using Data = std::variant<std::monostate, unsigned char, int, long long, float, double, bool, std::string,
                              std::shared_ptr<VariantList>, std::shared_ptr<VariantMap>>;
    Data data_;
};

const char* variantTypeName(Variant::Type type);

}  // namespace engine
