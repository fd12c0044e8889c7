/*
 * Keeps a process-wide hot key in step with one settings key. Each change of that key's value
 * drops the current registry monitor and, if the new value reads as a stored shortcut, adds one
 * running the same handler. The destructor first stops observing and then removes the last
 * monitor, so no callback can add a monitor afterwards.
 */
#include "uikit/shortcuts/KeyShortcutUserDefaultsHotKey.h"

#include "foundation/Log.h"
#include "uikit/shortcuts/HotKeyRegistry.h"

KeyShortcutUserDefaultsHotKey::KeyShortcutUserDefaultsHotKey(HotKeyRegistry& registry, UserDefaults& defaults,
                                                             std::string userDefaultsKey, KeyShortcut::Handler handler)
    : m_registry(registry)
    , m_defaults(defaults)
    , m_userDefaultsKey(std::move(userDefaultsKey))
    , m_handler(std::move(handler))
{
    // The lambda captures this; the destructor removes the observation before the object goes.
    m_observation = defaults.observe(m_userDefaultsKey, [this](const std::string&, const Value& value) { follow(value); });
}

KeyShortcutUserDefaultsHotKey::~KeyShortcutUserDefaultsHotKey()
{
    m_defaults.removeObserver(m_observation);
    m_registry.removeGlobalHotkeyMonitor(m_monitor);
}

void KeyShortcutUserDefaultsHotKey::follow(const Value& archive)
{
    // The old monitor goes before anything is read, so an emptied or damaged setting leaves no hot
    // key behind.
    m_registry.removeGlobalHotkeyMonitor(m_monitor);
    m_monitor.reset();
    const std::vector<std::uint8_t>* bytes = archive.bytes();
    if (const auto shortcut = bytes ? KeyShortcut::storedShortcutWithData(*bytes) : std::nullopt)
        m_monitor = m_registry.addGlobalHotkeyMonitor(*shortcut, m_handler);
    else if (!archive.isNil() && !(bytes && KeyShortcut::isArchiveOfNone(*bytes)))
        logging::log("The stored shortcut " + m_userDefaultsKey + " cannot be read: its hot key stays unset");
}
