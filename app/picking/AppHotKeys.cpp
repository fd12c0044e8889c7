/*
 * Registers the two global shortcuts stored in user defaults, one for the picker and one for the
 * overlay, and routes their presses to the delegate. m_registered records whether they are
 * registered, so the destructor unregisters them only when needed. On the first run, each shortcut
 * with nothing stored gets kDefaultKeyCode with its own modifiers.
 */
#include "AppHotKeys.h"

#include "app/AppDelegate.h"
#include "app/settings/SettingsKey.h"
#include "platform/ModifierFlags.h"
#include "uikit/shortcuts/NJShortcut.h"

#include <QString>

AppHotKeys::AppHotKeys(AppDelegate& delegate)
    : m_delegate(delegate)
{
}

AppHotKeys::~AppHotKeys()
{
    if (m_registered)
        unregisterShortcuts();
}

void AppHotKeys::registerShortcuts()
{
    // Set before registering, so the destructor unregisters even if registration went only part of
    // the way.
    m_registered = true;
    KeyShortcut::registerGlobalShortcutWithUserDefaultsKey(settingskeys::kPickColorShortCut.name,
                                                           [this] { pickHotKeyPressed(); });
    KeyShortcut::registerGlobalShortcutWithUserDefaultsKey(settingskeys::kColorsAndFormatsShortCut.name,
                                                           [this] { overlayHotKeyPressed(); });
    // Defaults are written only on the first run; later runs use whatever is stored.
    if (!m_delegate.firstRun())
        return;
    // A shortcut the user recorded, or cleared, stays as it is.
    if (!m_delegate.settings().isStored(settingskeys::kPickColorShortCut))
        KeyShortcut::setGlobalShortcut(NJShortcut(kDefaultKeyCode, kPickModifiers), settingskeys::kPickColorShortCut.name);
    if (!m_delegate.settings().isStored(settingskeys::kColorsAndFormatsShortCut))
        KeyShortcut::setGlobalShortcut(NJShortcut(kDefaultKeyCode, kOverlayModifiers),
                                       settingskeys::kColorsAndFormatsShortCut.name);
}

void AppHotKeys::unregisterShortcuts()
{
    m_registered = false;
    KeyShortcut::unregisterGlobalShortcutWithUserDefaultsKey(settingskeys::kPickColorShortCut.name);
    KeyShortcut::unregisterGlobalShortcutWithUserDefaultsKey(settingskeys::kColorsAndFormatsShortCut.name);
}

void AppHotKeys::pickHotKeyPressed()
{
    // While a shortcut is being recorded, a press cancels the recording and focuses the picker's
    // shortcut instead of acting. Otherwise the key toggles the picker, and closing it this way
    // restores focus.
    if (m_delegate.cancelShortcutRecording())
        m_delegate.focusShortcut(kPickerShortcutName);
    else if (m_delegate.inPicking())
        m_delegate.hidePickerAndRestoreFocus(true);
    else
        m_delegate.showPicker(nullptr);
}

void AppHotKeys::overlayHotKeyPressed()
{
    // Same order as the pick key: a recording in progress first, then the overlay is toggled.
    if (m_delegate.cancelShortcutRecording())
        m_delegate.focusShortcut(kOverlayShortcutName);
    else if (m_delegate.isOverlayVisible())
        m_delegate.hideOverlay();
    else
        m_delegate.showOverlay(nullptr);
}

QKeySequence AppHotKeys::keySequence(const std::vector<std::uint8_t>& archivedShortcut)
{
    const auto shortcut = KeyShortcut::storedShortcutWithData(archivedShortcut);
    // Data that yields no shortcut gives an empty QKeySequence, so the menu item shows no key.
    return shortcut ? shortcut->keySequence() : QKeySequence();
}
