/*
 * Creates keyboard listeners and maps typed characters to key codes.
 */
#include "input/Keyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    return makeAutoreleased<EventListenerKeyboard>();
}

KeyCode keyCodeForCharacter(char c) {
    // Letters use their upper-case character value: 'c' is 2 past 'a', so it gives 'C', the same
    // code as a typed 'C'.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<KeyCode>(c);
    if (c == '\r' || c == '\n') return KeyCode::ENTER;
    return KeyCode::NONE;
}

}  // namespace engine
