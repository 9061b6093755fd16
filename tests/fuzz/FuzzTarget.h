#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One fuzz target per reader: a function that takes any bytes, runs them through the reader and
// its cheap consumers, and must neither crash nor trip a sanitizer, whatever the bytes are.
//
//   WW_FUZZ_TARGET(bitmap_font, "GameResources/**/*.fnt tests/fixtures/**/*.fnt") {
//       ...use data, size...
//   }
//
// The name is the folder of the target's regression files (tests/fuzz/regressions/<name>/) and
// must match the file name (targets/<name>.cpp), which ./fuzz builds into fuzz_<name>. The seed
// globs are relative to the repository root; ./fuzz copies the files they match into the
// target's seed corpus.
//
// In the normal test build every target registers itself and the regression test runs each
// file of its folder through it. Built by ./fuzz (WW_FUZZ_MAIN), the same file also defines
// libFuzzer's entry point, so each target is its own fuzzer.
namespace fuzz {

using FuzzFunction = void (*)(const uint8_t* data, std::size_t size);

struct FuzzTargetInfo {
    std::string name;
    std::string seedGlobs;  // space-separated
    FuzzFunction run;
};

// Every target linked into this program, in registration order.
std::vector<FuzzTargetInfo>& registeredTargets();

struct FuzzTargetRegistrar {
    FuzzTargetRegistrar(const char* name, const char* seedGlobs, FuzzFunction run);
};

// Once per process before the first input: search paths on GameResources/, a headless director,
// and (in a fuzzer) no log output, which would cost more than most inputs (WW_FUZZ_LOG=1 keeps
// it, to see what a replayed input does).
void prepareEngine();
// After every input: releases what the input autoreleased, as the end of a frame would.
void finishInput();

// The input as text.
std::string_view asText(const uint8_t* data, std::size_t size);

}  // namespace fuzz

#ifdef WW_FUZZ_MAIN
// WW_FUZZ_PRINT_SEEDS=1 makes the fuzzer print its seed globs and exit (./fuzz reads them).
#define WW_FUZZ_ENTRY_POINTS(function, seedGlobs)                                  \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                           \
        ::fuzz::printSeedGlobsIfAsked(seedGlobs);                                  \
        ::fuzz::prepareEngine();                                                   \
        return 0;                                                                  \
    }                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { \
        function(data, size);                                                      \
        ::fuzz::finishInput();                                                     \
        return 0;                                                                  \
    }
namespace fuzz {
void printSeedGlobsIfAsked(const char* seedGlobs);
}
#else
#define WW_FUZZ_ENTRY_POINTS(function, seedGlobs)
#endif

#define WW_FUZZ_TARGET(name, seedGlobs)                                                                     \
    static void wwFuzzTarget_##name(const uint8_t* data, std::size_t size);                                 \
    static const ::fuzz::FuzzTargetRegistrar wwFuzzRegistrar_##name(#name, seedGlobs, wwFuzzTarget_##name); \
    WW_FUZZ_ENTRY_POINTS(wwFuzzTarget_##name, seedGlobs)                                                    \
    static void wwFuzzTarget_##name(const uint8_t* data, std::size_t size)
