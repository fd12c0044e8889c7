#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The current keyboard layout: what the keys type.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    // UTF-8 text the key at a virtual key code types without modifiers, a dead key's
    // accent as its spacing character; empty when it types nothing or does not exist here.
    virtual std::string characters(int virtualKeyCode) const = 0;
    // The virtual key code of a key event's native scan code, when the key has one.
    virtual std::optional<int> virtualKeyCode(std::uint32_t nativeScanCode) const = 0;
    // The modifier flag of the key at a native scan code, whatever the shift level it
    // types at (with Shift held the Alt key types Meta); 0 for a key that is no modifier.
    virtual unsigned long modifierFlag(std::uint32_t nativeScanCode) const = 0;
};
