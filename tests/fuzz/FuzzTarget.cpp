/*
 * Keeps the process-wide list of targets, filled during static initialisation, and the engine
 * set-up and clean-up shared by the fuzzer entry points and the regression test.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"

namespace fuzz {

std::vector<FuzzTargetInfo>& registeredTargets() {
    // Built on the first call, so registrars in other source files can add to it in whatever order
    // their constructors run.
    static std::vector<FuzzTargetInfo> targets;
    return targets;
}

FuzzTargetRegistrar::FuzzTargetRegistrar(const char* name, const char* seedGlobs, FuzzFunction run) {
    registeredTargets().push_back({name, seedGlobs, run});
}

void prepareEngine() {
    // The static's initialiser runs the lambda once; later calls, one per regression target, do
    // nothing.
    static const bool prepared = [] {
#ifdef WW_FUZZ_MAIN
        const char* keepLog = std::getenv("WW_FUZZ_LOG");
        if (!keepLog || *keepLog != '1') engine::Log::setSink([](const engine::LogRecord&) {});
#endif
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources"});
        engine::Director::getInstance().reset();
        return true;
    }();
    (void)prepared;
}

void finishInput() {
    engine::AutoreleasePool::getInstance().drain();
}

std::string_view asText(const uint8_t* data, std::size_t size) {
    // Borrows the bytes without copying, so the view must not outlive the input.
    return {reinterpret_cast<const char*>(data), size};
}

#ifdef WW_FUZZ_MAIN
void printSeedGlobsIfAsked(const char* seedGlobs) {
    const char* asked = std::getenv("WW_FUZZ_PRINT_SEEDS");
    if (!asked || *asked != '1') return;
    std::printf("%s\n", seedGlobs);
    // Exits before LLVMFuzzerInitialize reaches prepareEngine.
    std::exit(0);
}
#endif

}  // namespace fuzz
