/*
 * Declares the fake layout as three maps filled by the setters. They override or add to the US
 * defaults that characters() falls back on.
 */
#pragma once

#include "platform/KeyboardLayout.h"

#include <map>

// A US layout, where tests can change what a key types.
class FakeKeyboardLayout final : public KeyboardLayout {
public:
    std::string characters(int virtualKeyCode) const override;
    std::optional<int> virtualKeyCode(std::uint32_t nativeScanCode) const override;
    unsigned long modifierFlag(std::uint32_t nativeScanCode) const override;

    void setCharacters(int virtualKeyCode, std::string characters);
    void setScanCode(std::uint32_t nativeScanCode, int virtualKeyCode);
    void setModifierKey(std::uint32_t nativeScanCode, unsigned long modifierFlag);

private:
    // For each virtual key, the text that replaces its US character; setting the same key again
    // replaces the earlier text.
    std::map<int, std::string> m_characters;
    std::map<std::uint32_t, int> m_scanCodes;
    std::map<std::uint32_t, unsigned long> m_modifierKeys;
};
