/*
 * Builds the X11 platform by handing its single X connection, which it owns, to each service it
 * holds. Members are built in the order the class declares them, so m_connection must come before
 * all of these, and m_screens, m_keyboardHold and m_keyboardLayout before the members that take
 * them.
 */
#include "platform/x11/X11Platform.h"

#include "foundation/ProgramFolders.h"

#include <QCoreApplication>

namespace {

// The helper's file name, resolved through ProgramFolders to the path the hot-key service is
// given.
constexpr const char* kHotKeysHelper = "vendrel-hotkeys";

} // namespace

X11Platform::X11Platform(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
    , m_screens(*m_connection)
    , m_compositor(*m_connection)
    , m_cursor(*m_connection, m_screens)
    , m_displayProfile(*m_connection)
    , m_windowInput(*m_connection, m_keyboardHold)
    , m_windowList(*m_connection, m_screens)
    , m_windowStacking(*m_connection)
    , m_panelHints(*m_connection)
    , m_activeApplication(*m_connection)
    , m_eventTaps(*m_connection)
    , m_keyboardLayout(*m_connection)
    , m_hotKeys(*m_connection, m_keyboardLayout, m_keyboardHold, ProgramFolders::current().helper(kHotKeysHelper).string())
    , m_themePreference(*m_connection)
    , m_loginItems(XdgAutostartLoginItems::defaultDirectory(), QCoreApplication::applicationFilePath().toStdString())
    , m_inputSynthesizer(*m_connection)
    , m_screenCapture(*m_connection)
    , m_workspace(*m_connection)
{
}
