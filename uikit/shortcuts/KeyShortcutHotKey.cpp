/*
 * Holds one hot key in a HotKeys registry for the object's lifetime. The constructor registers the
 * shortcut's key code, modifiers, description and handler, and the destructor unregisters the key
 * only if registration gave an id.
 */
#include "uikit/shortcuts/KeyShortcutHotKey.h"

#include <limits>

KeyShortcutHotKey::KeyShortcutHotKey(HotKeys& hotKeys, const KeyShortcut& shortcut, KeyShortcut::Handler handler)
    : m_hotKeys(hotKeys)
    , m_shortcut(shortcut)
{
    // A shortcut without a key grabs nothing.
    if (shortcut.keyCode() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return;
    // Only key codes that fit an int reach this line. kNotFound, the int64 maximum, does not fit,
    // so m_id stays empty.
    m_id = hotKeys.registerHotKey(static_cast<int>(shortcut.keyCode()), static_cast<unsigned long>(shortcut.modifierFlags()),
                                  shortcut.description(), std::move(handler));
}

KeyShortcutHotKey::~KeyShortcutHotKey()
{
    if (m_id)
        m_hotKeys.unregisterHotKey(*m_id);
}
