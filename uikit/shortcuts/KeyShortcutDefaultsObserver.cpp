/*
 * Binds a shortcut recorder view to one settings key in both directions. On construction it loads
 * the stored archive into the view, then listens both to that key and to the view's value signal,
 * and writes the view's value back as an archive. Two flags mark which side is being written at
 * the moment, so the echo from the other side is dropped instead of looping. The view's value at
 * construction is kept and given back when observation stops. forgetShortcutView must be called
 * before the view goes away, so that the destructor then touches neither the view nor its signal.
 */
#include "uikit/shortcuts/KeyShortcutDefaultsObserver.h"

#include "uikit/shortcuts/NJShortcutView.h"

namespace {

// Only a value that holds bytes is read. Any other value, and bytes that storedShortcutWithData
// refuses, give no shortcut, so the view shows an empty field.
std::optional<NJShortcut> shortcutFrom(const Value& archive)
{
    const std::vector<std::uint8_t>* bytes = archive.bytes();
    if (!bytes)
        return std::nullopt;
    if (const auto shortcut = KeyShortcut::storedShortcutWithData(*bytes))
        return NJShortcut(*shortcut);
    return std::nullopt;
}

} // namespace

KeyShortcutDefaultsObserver::KeyShortcutDefaultsObserver(NJShortcutView& shortcutView, UserDefaults& defaults,
                                                         std::string userDefaultsKey)
    : m_shortcutView(&shortcutView)
    , m_defaults(defaults)
    , m_userDefaultsKey(std::move(userDefaultsKey))
    , m_originalShortcut(shortcutView.shortcutValue())
{
    startObservingShortcutView();
}

KeyShortcutDefaultsObserver::~KeyShortcutDefaultsObserver()
{
    stopObservingShortcutView();
}

void KeyShortcutDefaultsObserver::forgetShortcutView()
{
    QObject::disconnect(m_valueConnection);
    m_shortcutView = nullptr;
}

void KeyShortcutDefaultsObserver::startObservingShortcutView()
{
    m_shortcutView->willSetUserDefaultValue(true);
    // The load happens before the signal is connected, so giving the stored value to the view does
    // not write it back into the settings.
    m_shortcutView->setShortcutValue(shortcutFrom(m_defaults.objectForKey(m_userDefaultsKey)));
    m_shortcutView->willSetUserDefaultValue(false);

    // Only the bound key: a change of another setting leaves a recording alone.
    m_defaultsToken = m_defaults.observe(m_userDefaultsKey, [this](const std::string&, const Value& value) {
        // The flag is cleared in stopObservingShortcutView, so a callback still reaching this
        // lambda after stopping does nothing.
        if (m_observing)
            userDefaultsDidChange(value);
    });
    m_observing = true;
    m_valueConnection = QObject::connect(m_shortcutView, &NJShortcutView::shortcutValueChanged,
                                         m_shortcutView, [this] { shortcutValueDidChange(); });
}

void KeyShortcutDefaultsObserver::stopObservingShortcutView()
{
    // The observations go first, so that giving the value back writes nothing.
    QObject::disconnect(m_valueConnection);
    m_defaults.removeObserver(m_defaultsToken);
    m_observing = false;
    // The pointer is null after forgetShortcutView, and then the original value is not given back.
    if (m_shortcutView)
        m_shortcutView->setShortcutValue(m_originalShortcut);
}

void KeyShortcutDefaultsObserver::userDefaultsDidChange(const Value& archive)
{
    // A write this object made itself comes back through the settings observer; here it is
    // dropped, so it does not reset the view in the middle of a change.
    if (m_internalPreferenceChange || !m_shortcutView)
        return;
    // This flag stays set while the view is updated, so the shortcutValueChanged that the view
    // emits is not written back to the settings.
    m_internalShortcutChange = true;
    m_shortcutView->setShortcutValue(shortcutFrom(archive));
    m_internalShortcutChange = false;
}

void KeyShortcutDefaultsObserver::shortcutValueDidChange()
{
    if (m_internalShortcutChange || !m_shortcutView)
        return;
    m_internalPreferenceChange = true;
    const auto& value = m_shortcutView->shortcutValue();
    // An empty recorder stores an archive of no shortcut rather than removing the key.
    m_defaults.setObject(m_userDefaultsKey, Value::data(value ? value->data() : KeyShortcut::archiveOfNone()));
    // The flag is cleared only after synchronize, so a notification raised during the write or the
    // synchronize is still taken as this object's own.
    m_defaults.synchronize();
    m_internalPreferenceChange = false;
}
