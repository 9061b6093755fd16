// Property lists: the reader, then the writer. Whatever the reader accepts must write out and
// read back to the same document (saved files are written by the same writer). Every scalar is
// also read as each kind, as the data readers do.
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "platform/Plist.h"

namespace {

void readEveryWay(const engine::Variant& value) {
    for (const engine::Variant& item : value.asValueList()) readEveryWay(item);
    for (const auto& [key, item] : value.asValueMap()) readEveryWay(item);
    (void)value.asByte();
    (void)value.asInt();
    (void)value.asUnsignedInt();
    (void)value.asInt64();
    (void)value.asFloat();
    (void)value.asBool();
    (void)value.asString();
}

}  // namespace

WW_FUZZ_TARGET(plist, "GameResources/**/*.plist GameResources/**/*.layout tests/fixtures/**/*.plist") {
    const engine::PlistResult read = engine::parsePlist(fuzz::asText(data, size));
    if (!read.ok) return;
    const std::string written = engine::writePlist(read.value);
    const engine::PlistResult again = engine::parsePlist(written);
    // Text, not Variant, comparison: NaN never equals itself.
    if (!again.ok || engine::writePlist(again.value) != written) std::abort();
    readEveryWay(read.value);
}
