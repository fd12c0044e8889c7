/*
 * Answers what keys type from test overrides first, then from the US table in virtualkeys. Scan
 * codes and modifier keys are known only once a test sets them.
 */
#include "platform/fake/FakeKeyboardLayout.h"

#include "platform/VirtualKeys.h"

#include <QString>

std::string FakeKeyboardLayout::characters(int virtualKeyCode) const
{
    // An override wins even when empty, so setCharacters(code, "") makes a key type nothing.
    if (const auto set = m_characters.find(virtualKeyCode); set != m_characters.end())
        return set->second;
    const VirtualKey* key = virtualkeys::byCode(virtualKeyCode);
    if (!key || key->usCharacter == 0)
        return {};
    // The single US code point is turned into UTF-8, which is the encoding toStdString produces.
    return QString::fromUcs4(&key->usCharacter, 1).toStdString();
}

std::optional<int> FakeKeyboardLayout::virtualKeyCode(std::uint32_t nativeScanCode) const
{
    // Until setScanCode is called, no scan code maps to a key.
    if (const auto found = m_scanCodes.find(nativeScanCode); found != m_scanCodes.end())
        return found->second;
    return std::nullopt;
}

unsigned long FakeKeyboardLayout::modifierFlag(std::uint32_t nativeScanCode) const
{
    const auto found = m_modifierKeys.find(nativeScanCode);
    return found == m_modifierKeys.end() ? 0 : found->second;
}

void FakeKeyboardLayout::setCharacters(int virtualKeyCode, std::string characters)
{
    m_characters[virtualKeyCode] = std::move(characters);
}

void FakeKeyboardLayout::setScanCode(std::uint32_t nativeScanCode, int virtualKeyCode)
{
    m_scanCodes[nativeScanCode] = virtualKeyCode;
}

void FakeKeyboardLayout::setModifierKey(std::uint32_t nativeScanCode, unsigned long modifierFlag)
{
    m_modifierKeys[nativeScanCode] = modifierFlag;
}
