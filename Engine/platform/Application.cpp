/*
 * Keeps the process-wide shell bridge in one pointer that falls back to a static null bridge.
 */
#include "platform/Application.h"

namespace engine {

namespace {
NullShellBridge nullBridge;
ShellBridge* currentBridge = &nullBridge;
}  // namespace

ShellBridge& ShellBridge::getInstance() {
    return *currentBridge;
}
void ShellBridge::setInstance(ShellBridge* bridge) {
    currentBridge = bridge ? bridge : &nullBridge;
}

}  // namespace engine
