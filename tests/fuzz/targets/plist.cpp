// Property lists: the reader, then the writer. Whatever the reader accepts must write out and
// read back to the same document (saved files are written by the same writer).
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "platform/Plist.h"

WW_FUZZ_TARGET(plist, "GameResources/**/*.plist GameResources/**/*.layout tests/fixtures/**/*.plist") {
    const engine::PlistResult read = engine::parsePlist(fuzz::asText(data, size));
    if (!read.ok) return;
    const std::string written = engine::writePlist(read.value);
    const engine::PlistResult again = engine::parsePlist(written);
    // Text, not Variant, comparison: NaN never equals itself.
    if (!again.ok || engine::writePlist(again.value) != written) std::abort();
}
