/*
 * Tests the X11 platform layer against the running X server, with a second xcb connection in the
 * role of other programs: it creates and activates windows, writes properties, takes a manager
 * selection, remaps and grabs keys and types through XTEST. After each change both connections are
 * synced, then the test checks screens, pointer, window list, active application, theme, keyboard
 * layout, synthesized input and global hot keys. Hot-key tests also find the helper process under
 * /proc and stop, continue or replace it, timing how long keys stay held and counting handler
 * calls.
 */
#include "tests/platform/x11/X11ApplicationTest.h"

#include "foundation/Log.h"
#include "foundation/ManualScheduler.h"
#include "platform/ActiveApplication.h"
#include "platform/Cursor.h"
#include "platform/EventTaps.h"
#include "platform/HotKeys.h"
#include "platform/InputSynthesizer.h"
#include "platform/KeyboardLayout.h"
#include "platform/ModifierFlags.h"
#include "platform/Screens.h"
#include "platform/ThemePreference.h"
#include "platform/WindowList.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11KeyboardHold.h"
#include "platform/x11/X11KeyboardLayout.h"
#include "platform/x11/X11Platform.h"
#include "uikit/shortcuts/KeyShortcutHotKey.h"
#include "uikit/shortcuts/NJShortcutView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kOwnerClass = "VendrelOwnerTest";

// The hot-key helper process the platform started, or -1.
pid_t hotKeyHelper()
{
    // Reads the children of the main thread from /proc, which lists only that thread's children,
    // and returns the first whose command name is vendrel-hotkeys; a missing or empty list gives
    // -1.
    const std::string self = std::to_string(getpid());
    std::ifstream children("/proc/" + self + "/task/" + self + "/children");
    for (pid_t child = 0; children >> child;) {
        std::string comm;
        std::getline(std::ifstream("/proc/" + std::to_string(child) + "/comm"), comm);
        if (comm == "vendrel-hotkeys")
            return child;
    }
    return -1;
}

// Another X client, as another application would be.
class OtherClient final {
public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_screen(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data)
    {
    }
    ~OtherClient() { xcb_disconnect(m_connection); }

    xcb_window_t createWindow(int x, int y, int width, int height, const std::string& wmClass)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                          0, nullptr);
        if (!wmClass.empty()) {
            // WM_CLASS is two NUL-terminated strings, instance then class, so the class given here
            // is the second.
            const std::string value = std::string("vendrel-test") + '\0' + wmClass + '\0';
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(value.size()), value.data());
        }
        xcb_map_window(m_connection, window);
        sync();
        // Waits until the server reports the window viewable, as a window manager may map it
        // later.
        x11windows::waitUntilViewable(m_connection, window);
        return window;
    }
    void setCardinal(xcb_window_t window, const char* name, xcb_atom_t type, std::uint32_t value)
    {
        setCardinals(window, name, type, {value});
    }
    void setCardinals(xcb_window_t window, const char* name, xcb_atom_t type, const std::vector<std::uint32_t>& values)
    {
        // Format 32 takes its count in elements, not bytes, so a work area of eight cardinals
        // passes 8.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(name), type, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
        sync();
    }
    void deleteProperty(xcb_window_t window, const char* name)
    {
        xcb_delete_property(m_connection, window, atom(name));
        sync();
    }
    void setBlob(xcb_window_t window, const char* name, const std::vector<std::uint8_t>& blob)
    {
        // The property's type is the atom of its own name, and the blob is written as 8-bit data.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(name), atom(name), 8,
                            static_cast<std::uint32_t>(blob.size()), blob.data());
        sync();
    }
    // Takes a manager selection and announces it on the root window.
    void becomeManager(const char* selection, xcb_window_t owner)
    {
        // Takes the selection, then sends MANAGER to the root with the time, the selection's atom
        // and the owner, so clients watching the root learn of the new manager.
        xcb_set_selection_owner(m_connection, owner, atom(selection), XCB_CURRENT_TIME);
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_screen->root;
        message.type = atom("MANAGER");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = atom(selection);
        message.data.data32[2] = owner;
        xcb_send_event(m_connection, 0, m_screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        sync();
    }
    // Makes the window the active one: a window manager is asked, as a pager asks it;
    // with none this client plays its part and writes the root's property.
    void activate(xcb_window_t window)
    {
        if (x11windows::windowManagerRuns(m_connection, m_screen->root)) {
            xcb_client_message_event_t message {};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = atom("_NET_ACTIVE_WINDOW");
            message.data.data32[0] = 2;
            // Sent with both substructure masks, the way a window manager receives such requests
            // on the root.
            xcb_send_event(m_connection, 0, m_screen->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
        } else {
            setCardinal(m_screen->root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, window);
        }
        // Waits up to 200 × 10 ms = 2 s for the root property to name the window, and returns
        // either way.
        for (int i = 0; i < 200 && activeWindow() != window; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    xcb_window_t activeWindow()
    {
        auto* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, m_screen->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        // Only a value of exactly 4 bytes, one window id, is read; an absent or other-sized value
        // gives none.
        const xcb_window_t window = reply && xcb_get_property_value_length(reply) == 4
            ? *static_cast<const xcb_window_t*>(xcb_get_property_value(reply))
            : xcb_window_t {XCB_WINDOW_NONE};
        std::free(reply);
        return window;
    }
    QPoint pointer()
    {
        auto* reply = xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_screen->root), nullptr);
        // Root coordinates, with y counted down from the top.
        const QPoint point(reply->root_x, reply->root_y);
        std::free(reply);
        return point;
    }
    // The first key code that types a keysym.
    xcb_keycode_t keycode(std::uint32_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* reply = xcb_get_keyboard_mapping_reply(
            m_connection,
            xcb_get_keyboard_mapping(m_connection, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        xcb_keycode_t found = 0;
        // Stops at the first match and compares only the first level, so a keysym needing Shift
        // gives 0.
        for (int i = 0; i < count && !found; ++i) {
            if (keysyms[i * reply->keysyms_per_keycode] == keysym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + i);
        }
        std::free(reply);
        return found;
    }
    // Gives a key code another keysym on its first level, as xmodmap would.
    void remap(xcb_keycode_t keycode, xcb_keysym_t keysym)
    {
        auto* reply = xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, keycode, 1),
                                                     nullptr);
        std::vector<xcb_keysym_t> keysyms(xcb_get_keyboard_mapping_keysyms(reply),
                                          xcb_get_keyboard_mapping_keysyms(reply) + reply->keysyms_per_keycode);
        // Only the first level changes; the key's other levels are written back as read.
        keysyms[0] = keysym;
        xcb_change_keyboard_mapping(m_connection, 1, keycode, reply->keysyms_per_keycode, keysyms.data());
        std::free(reply);
        sync();
    }
    // Key presses and releases as the keyboard would send them.
    void key(std::uint8_t type, xcb_keycode_t keycode)
    {
        xcb_test_fake_input(m_connection, type, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        sync();
    }
    void tap(xcb_keycode_t keycode)
    {
        key(XCB_KEY_PRESS, keycode);
        key(XCB_KEY_RELEASE, keycode);
    }
    bool isDown(xcb_keycode_t keycode)
    {
        auto* reply = xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr);
        // The keymap is a 256-bit vector, one bit per key code: key code 38 is bit 6 of byte 4.
        const bool down = reply->keys[keycode / 8] & (1 << (keycode % 8));
        std::free(reply);
        return down;
    }
    bool grabKey(xcb_keycode_t keycode, std::uint16_t modifiers)
    {
        // The checked request lets the error be collected at once; another client's grab of the
        // same combination makes it fail.
        auto* error = xcb_request_check(m_connection, xcb_grab_key_checked(m_connection, 1, m_screen->root, modifiers,
                                                                           keycode, XCB_GRAB_MODE_ASYNC,
                                                                           XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }
    xcb_window_t root() const { return m_screen->root; }
    xcb_connection_t* connection() const { return m_connection; }
    int height() const { return m_screen->height_in_pixels; }
    int width() const { return m_screen->width_in_pixels; }

    void sync()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_atom_t atom(const char* name)
    {
        // only_if_exists is 0, so a name never seen before is created as a new atom.
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply->atom;
        std::free(reply);
        return value;
    }

    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen;
};

class X11PlatformTest : public X11ApplicationTest {
protected:
    void SetUp() override
    {
        X11ApplicationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Window ids come back with each new client; start from a fresh window list.
        s_app->updateCurrentWindows();
    }

    // Lets our connection see what the other client has done.
    void settle()
    {
        // The other client's requests reach the server first, then a round trip on the platform's
        // connection follows them.
        m_other.sync();
        m_platform->connection().sync();
    }
    // Handles events of every source, the hot-key helper's included, until `done` says
    // so or the time is up.
    void runFor(int milliseconds, const std::function<bool()>& done = [] { return false; })
    {
        QElapsedTimer timer;
        timer.start();
        // Each pass does a round trip on the platform's connection, then handles at most 10 ms of
        // events; the default condition never ends the wait early.
        while (!done() && timer.elapsed() < milliseconds) {
            m_platform->connection().sync();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    // Super, then C, as the keyboard sends them; the chord of the hot keys below.
    void chord(int repeats = 1)
    {
        const xcb_keycode_t super = m_other.keycode(0xffeb);
        const xcb_keycode_t c = m_other.keycode('c');
        m_other.key(XCB_KEY_PRESS, super);
        // Presses of C with no release between them act as the server's key repeat while both are
        // held.
        for (int i = 0; i < repeats; ++i)
            m_other.key(XCB_KEY_PRESS, c);
        m_other.key(XCB_KEY_RELEASE, c);
        m_other.key(XCB_KEY_RELEASE, super);
    }
    // Flips y: 10 px below the top of a 768 px root gives y 758.
    QPointF global(double x, double y) const { return QPointF(x, m_other.height() - y); }

    OtherClient m_other;
};

TEST_F(X11PlatformTest, PrimaryScreenCoversTheRootWindow)
{
    const auto screens = m_platform->screens().screens();
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front().frame, QRectF(0, 0, m_other.width(), m_other.height()));
    EXPECT_TRUE(screens.front().frame.contains(screens.front().visibleFrame));
    // The root's top-left, local (0, 0), lies at y equal to the root's height in global points.
    EXPECT_EQ(m_platform->screens().coordinates().toGlobal(QPointF(0, 0)), QPointF(0, m_other.height()));
}

TEST_F(X11PlatformTest, ADisplayWithoutTheNamedScreenIsNotReachable)
{
    const std::string display = std::getenv("DISPLAY");
    // The server part ends before the dot after the last colon: ':1.0' gives ':1', and ':1' has no
    // such dot and stays whole, so either way the test asks for ':1.7'.
    const std::string server = display.substr(0, display.find('.', display.rfind(':')));
    EXPECT_TRUE(Platform::isDisplayReachable());
    setenv("DISPLAY", (server + ".7").c_str(), 1);
    const bool missingScreenReachable = Platform::isDisplayReachable();
    // DISPLAY is put back before the result is checked.
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_FALSE(missingScreenReachable);
}

TEST_F(X11PlatformTest, VisibleFrameIsTheCurrentDesktopsWorkArea)
{
    const auto width = static_cast<std::uint32_t>(m_other.width());
    const auto height = static_cast<std::uint32_t>(m_other.height());
    // Four cardinals per desktop: desktop 0 covers the root, desktop 1 starts 30 px down and is 30
    // px shorter.
    m_other.setCardinals(m_other.root(), "_NET_WORKAREA", XCB_ATOM_CARDINAL,
                         {0, 0, width, height, 0, 30, width, height - 30});
    m_other.setCardinal(m_other.root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, 1);
    settle();
    // In global points the area's bottom is the root's bottom, so y stays 0 and the height loses
    // 30.
    EXPECT_EQ(m_platform->screens().screens().front().visibleFrame, QRectF(0, 0, width, height - 30));

    // A desktop index far past the data, one that wraps a 32-bit byte count included.
    for (const std::uint32_t desktop : {2u, 0x10000000u, 0xFFFFFFFFu}) {
        // Desktop 2 has no entry, and 0x10000000 desktops times 16 bytes wraps a 32-bit count to
        // 0; each must fall back to the whole frame.
        m_other.setCardinal(m_other.root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, desktop);
        settle();
        const ScreenInfo primary = m_platform->screens().screens().front();
        EXPECT_EQ(primary.visibleFrame, primary.frame) << desktop;
    }
    // Both properties are deleted so later tests see no work area.
    m_other.deleteProperty(m_other.root(), "_NET_WORKAREA");
    m_other.deleteProperty(m_other.root(), "_NET_CURRENT_DESKTOP");
    settle();
}

TEST_F(X11PlatformTest, WarpMovesThePointerInGlobalPoints)
{
    m_platform->cursor().warp(QPointF(100, 200));
    settle();
    // X's pixels count from the top, so 200 up from the bottom is height − 200 down.
    EXPECT_EQ(m_other.pointer(), QPoint(100, m_other.height() - 200));
    EXPECT_EQ(m_platform->cursor().location(), QPointF(100, 200));
    EXPECT_EQ(s_app->getMouseScreen()->frame.width(), m_other.width());
}

// A display of separate X screens: the pointer on the second one is not on ours.
TEST_F(X11PlatformTest, OnAnotherXScreenThePointerIsNotOursAndStaysWhereItLeft)
{
    xcb_connection_t* c = m_platform->connection().connection();
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The setup lists one root per X screen.
    if (roots.rem < 2)
        GTEST_SKIP() << "needs a display of two X screens";
    xcb_screen_next(&roots);
    const xcb_window_t otherRoot = roots.data->root;
    Cursor& cursor = m_platform->cursor();
    cursor.warp(QPointF(100, 200));
    settle();
    EXPECT_TRUE(cursor.isOnOurScreen());

    // Sent on the platform's connection: the pointer goes to (300, 40) on the second screen's
    // root.
    xcb_warp_pointer(c, XCB_WINDOW_NONE, otherRoot, 0, 0, 0, 0, 300, 40);
    settle();
    EXPECT_FALSE(cursor.isOnOurScreen());
    // While the pointer is away, location keeps the last point seen on our screen.
    EXPECT_EQ(cursor.location(), QPointF(100, 200));

    // Warping from here brings the pointer back to our screen.
    cursor.warp(QPointF(150, 250));
    settle();
    EXPECT_TRUE(cursor.isOnOurScreen());
    EXPECT_EQ(cursor.location(), QPointF(150, 250));
}

TEST_F(X11PlatformTest, CursorHidesEverywhereAndComesBack)
{
    Cursor& cursor = m_platform->cursor();
    ASSERT_TRUE(cursor.isVisible());
    s_app->forceCursorHide();
    EXPECT_FALSE(cursor.isVisible());
    // Hiding twice still needs one show only.
    cursor.hide();
    s_app->forceCursorShow();
    EXPECT_TRUE(cursor.isVisible());
}

TEST_F(X11PlatformTest, WindowUnderAPointAndItsOwner)
{
    const xcb_window_t window = m_other.createWindow(50, 60, 200, 100, kOwnerClass);
    settle();
    // A window manager may place the window elsewhere and frame it: the frame is the
    // window's bounds, the number and the owner are the window's own.
    const QRect placed = x11windows::bounds(m_other.connection(), window);
    const QRect frame = x11windows::bounds(m_other.connection(), x11windows::topLevel(m_other.connection(), window));
    const QPointF inside = global(placed.x() + 10, placed.y() + 10);
    const auto found = m_platform->windowList().windowAt(inside);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->number, window);
    EXPECT_EQ(found->ownerName, kOwnerClass);
    // The frame in global points: a 100 px high frame at X y 60 on a 768 px root gets y 608.
    EXPECT_EQ(found->frame, QRectF(frame.x(), m_other.height() - frame.y() - frame.height(), frame.width(), frame.height()));
    EXPECT_EQ(placed.size(), QSize(200, 100));
    EXPECT_EQ(s_app->getApplicationNameForWndNum(window), kOwnerClass);
    // Asked to exclude the window, windowAt must not return it; value_or supplies a default number
    // when nothing is found.
    EXPECT_NE(m_platform->windowList().windowAt(inside, window).value_or(WindowInfo {}).number, window);
}

TEST_F(X11PlatformTest, OwnerFallsBackToTheProcessName)
{
    const xcb_window_t window = m_other.createWindow(300, 60, 50, 50, "");
    // No WM_CLASS, so the owner comes from the _NET_WM_PID process, here the test itself, whose
    // command name /proc gives.
    m_other.setCardinal(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, static_cast<std::uint32_t>(::getpid()));
    settle();
    std::string comm;
    std::getline(std::ifstream("/proc/self/comm"), comm);
    EXPECT_EQ(s_app->getApplicationNameForWndNum(window), comm);
}

TEST_F(X11PlatformTest, ActiveWindowChangesReportApplicationSwitches)
{
    const xcb_window_t first = m_other.createWindow(10, 10, 20, 20, kOwnerClass);
    const xcb_window_t second = m_other.createWindow(40, 10, 20, 20, kOwnerClass);
    const xcb_window_t other = m_other.createWindow(70, 10, 20, 20, "OtherApplication");
    m_other.activate(other);
    settle();
    int switches = 0;
    // The handler is set after the switch to other, so that switch is not counted.
    m_platform->activeApplication().setSwitchHandler([&] { ++switches; });
    m_other.activate(first);
    settle();
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(m_platform->activeApplication().identifier(), kOwnerClass);
    // Same class as first, so no switch.
    m_other.activate(second);
    settle();
    EXPECT_EQ(switches, 1);
    m_other.activate(other);
    settle();
    EXPECT_EQ(switches, 2);
    EXPECT_EQ(s_app->activeApplicationBundleIdentifier(), "OtherApplication");
    // Cleared because the handler captures a local counter.
    m_platform->activeApplication().setSwitchHandler({});
}

std::vector<std::uint8_t> themeBlob(const std::string& theme)
{
    const std::string name = "Net/ThemeName";
    // Builds the value of _XSETTINGS_SETTINGS the test's manager publishes, holding the name
    // Net/ThemeName and the theme string, each preceded by its size.
    std::vector<std::uint8_t> blob = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    blob.push_back(static_cast<std::uint8_t>(name.size()));
    blob.push_back(0);
    blob.insert(blob.end(), name.begin(), name.end());
    // Pads with zeros to a multiple of four: 14 fixed bytes, 2 size bytes and the 13-byte name
    // make 29, padded to 32.
    while (blob.size() % 4)
        blob.push_back(0);
    blob.insert(blob.end(), {1, 0, 0, 0, static_cast<std::uint8_t>(theme.size()), 0, 0, 0});
    blob.insert(blob.end(), theme.begin(), theme.end());
    while (blob.size() % 4)
        blob.push_back(0);
    return blob;
}

TEST_F(X11PlatformTest, ThemeFollowsTheSettingsManagerAndFallsBackToLight)
{
    ThemePreference& theme = m_platform->themePreference();
    // With no settings manager announced the theme reads as light.
    EXPECT_FALSE(theme.isDark());
    int changes = 0;
    theme.setChangeHandler([&] { ++changes; });

    const xcb_window_t manager = m_other.createWindow(0, 0, 1, 1, "");
    m_other.setBlob(manager, "_XSETTINGS_SETTINGS", themeBlob("Adwaita-dark"));
    // The blob is in place before the manager is announced; the announcement alone makes one
    // change.
    m_other.becomeManager("_XSETTINGS_S0", manager);
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(theme.isDark());

    // Rewriting the blob while the manager stays counts as a change too.
    m_other.setBlob(manager, "_XSETTINGS_SETTINGS", themeBlob("Adwaita"));
    settle();
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(theme.isDark());
    // The manager window goes with this test's client; `changes` goes with the test.
    theme.setChangeHandler({});
}

TEST_F(X11PlatformTest, ModifierTapHearsSynthesizedModifiers)
{
    std::vector<unsigned long> flags;
    auto tap = m_platform->eventTaps().createModifierTap([&](const ModifierFlagsEvent& e) { flags.push_back(e.modifierFlags); });
    ASSERT_NE(tap, nullptr);
    tap->setEnabled(true);
    // Key 0 with Shift: the tap hears Shift come and go, as kShift then 0.
    ASSERT_TRUE(m_platform->inputSynthesizer().postKeyStroke(0, modifierflags::kShift));
    settle();
    EXPECT_EQ(flags, std::vector<unsigned long>({modifierflags::kShift, 0}));

    // Disabled, the tap hears nothing, so its list stays at 2.
    tap->setEnabled(false);
    ASSERT_TRUE(m_platform->inputSynthesizer().postKeyStroke(0, modifierflags::kControl));
    settle();
    EXPECT_EQ(flags.size(), 2u);
}

TEST_F(X11PlatformTest, UnknownVirtualKeyIsNotTyped)
{
    EXPECT_FALSE(m_platform->inputSynthesizer().postKeyStroke(127, 0));
}

TEST_F(X11PlatformTest, KeyboardLayoutPlacesKeysByPosition)
{
    const KeyboardLayout& layout = m_platform->keyboardLayout();
    const xcb_keycode_t c = m_other.keycode('c');
    // Virtual key 8 is the position of C and 36 that of Return; characters() reports what the
    // current mapping types there.
    EXPECT_EQ(layout.characters(8), "c");
    EXPECT_EQ(layout.virtualKeyCode(c), 8);
    EXPECT_EQ(layout.virtualKeyCode(m_other.keycode(0xff0d)), 36);
    EXPECT_EQ(layout.characters(36), "\r");
}

TEST_F(X11PlatformTest, KeyboardLayoutFollowsARemappedKey)
{
    const KeyboardLayout& layout = m_platform->keyboardLayout();
    const xcb_keycode_t c = m_other.keycode('c');
    ASSERT_EQ(layout.characters(8), "c");
    // The other client remaps C's key code to x on the server; the layout must follow after the
    // sync, and the key is mapped back.
    m_other.remap(c, 'x');
    settle();
    EXPECT_EQ(layout.characters(8), "x");
    m_other.remap(c, 'c');
    settle();
    EXPECT_EQ(layout.characters(8), "c");
}

TEST_F(X11PlatformTest, ADeadKeyIsNamedByItsAccentsSpacingCharacter)
{
    const KeyboardLayout& layout = m_platform->keyboardLayout();
    const xcb_keycode_t c = m_other.keycode('c');
    for (const auto& [deadKey, name] : {std::pair {0xfe52u, "^"}, std::pair {0xfe51u, "\u00B4"},
                                        std::pair {0xfe57u, "\u00A8"}, std::pair {0xfe60u, "\u0323"}}) {
        m_other.remap(c, deadKey);
        settle();
        EXPECT_EQ(layout.characters(8), name) << deadKey;
    }
    m_other.remap(c, 'c');
    settle();
}

TEST_F(X11PlatformTest, HotKeyFiresOncePerPressWhateverTheLockKeysSay)
{
    const xcb_keycode_t super = m_other.keycode(0xffeb);
    const xcb_keycode_t c = m_other.keycode('c');
    const xcb_keycode_t numLock = m_other.keycode(0xff7f);
    const xcb_keycode_t capsLock = m_other.keycode(0xffe5);
    // keycode() gives 0 for a keysym missing from the server's mapping.
    ASSERT_TRUE(super && c && numLock && capsLock);

    int presses = 0;
    HotKeys& hotKeys = m_platform->hotKeys();
    // Virtual key 8 with Command, which chord() types as Super then C.
    const auto id = hotKeys.registerHotKey(8, modifierflags::kCommand, "Super+C", [&] { ++presses; });
    ASSERT_TRUE(id);
    // Long enough for a second, unwanted call to arrive too.
    const auto pressesAfter = [&](int repeats) {
        // Waits up to 2 s for the first call, then 200 ms more, and returns the calls counted.
        const int before = presses;
        chord(repeats);
        runFor(2000, [&] { return presses > before; });
        runFor(200);
        return presses - before;
    };

    EXPECT_EQ(pressesAfter(1), 1);
    // Num Lock tapped on, one chord, tapped off; Caps Lock likewise, so each lock state is tried
    // and restored.
    m_other.tap(numLock);
    EXPECT_EQ(pressesAfter(1), 1);
    m_other.tap(numLock);
    m_other.tap(capsLock);
    EXPECT_EQ(pressesAfter(1), 1);
    m_other.tap(capsLock);
    // Held for over a second, the key repeats; the handler hears it once.
    m_other.key(XCB_KEY_PRESS, super);
    m_other.key(XCB_KEY_PRESS, c);
    runFor(1200);
    m_other.key(XCB_KEY_RELEASE, c);
    m_other.key(XCB_KEY_RELEASE, super);
    runFor(200);
    // Four calls in all: three chords and the held one, whose repeats add none.
    EXPECT_EQ(presses, 4);

    // While registered, another client cannot grab C with Mod4, and isReserved does not count the
    // program's own grab.
    EXPECT_FALSE(m_other.grabKey(c, XCB_MOD_MASK_4));
    EXPECT_FALSE(hotKeys.isReserved(8, modifierflags::kCommand));
    EXPECT_EQ(pressesAfter(1), 1);

    // Unregistering frees it: the chord calls nothing and another client can grab C again.
    hotKeys.unregisterHotKey(*id);
    EXPECT_EQ(pressesAfter(1), 0);
    EXPECT_TRUE(m_other.grabKey(c, XCB_MOD_MASK_4));
}

TEST_F(X11PlatformTest, AHotKeyHoldsTheKeyboardForItsWindowAtMostASecond)
{
    const xcb_keycode_t c = m_other.keycode('c');
    const xcb_keycode_t x = m_other.keycode('x');
    ASSERT_TRUE(c && x);
    // The hot key's window never maps, so it never takes the focus.
    QWidget neverShown;
    const auto window = neverShown.winId();
    int presses = 0;
    const auto id = m_platform->hotKeys().registerHotKey(8, modifierflags::kCommand, "Super+C", [&] {
        ++presses;
        // The handler asks the focus for the unmapped window, and that wait is what the test
        // times.
        m_platform->windowInput().takeKeyboardFocus(window, nullptr);
    });
    ASSERT_TRUE(id);

    chord();
    runFor(500, [&] { return presses == 1; });
    // Typed while the keyboard waits for the window: they wait too, and the hot key
    // among them opens nothing more.
    QElapsedTimer held;
    held.start();
    chord();
    m_other.key(XCB_KEY_PRESS, x);
    // Runs until the server reports x down, which comes only when the hold ends.
    runFor(2000, [&] { return m_other.isDown(x); });
    const qint64 keyHeld = held.elapsed();
    m_other.key(XCB_KEY_RELEASE, x);
    runFor(300);
    EXPECT_GT(keyHeld, 300);
    EXPECT_LT(keyHeld, 1000);
    EXPECT_EQ(presses, 1);
    // Longer than the server's repeat delay: the second hot key's key must not stay down.
    runFor(1200);
    EXPECT_FALSE(m_other.isDown(c));
    // If C is still down it is tapped, so later tests start with it up.
    if (m_other.isDown(c))
        m_other.tap(c);
    m_platform->hotKeys().unregisterHotKey(*id);
}

TEST_F(X11PlatformTest, AProgramThatDoesNotAnswerHoldsNoKeyboardForASecondAndOpensOneWindow)
{
    const xcb_keycode_t x = m_other.keycode('x');
    ASSERT_TRUE(x);
    int presses = 0;
    const auto id = m_platform->hotKeys().registerHotKey(8, modifierflags::kCommand, "Super+C", [&] { ++presses; });
    ASSERT_TRUE(id);
    const pid_t helper = hotKeyHelper();
    ASSERT_GT(helper, 0);

    // On a loaded machine the helper too may not run for a while: the presses typed
    // meanwhile then reach it after the program has acted on the first.
    for (const bool helperLate : {false, true}) {
        presses = 0;
        // Nothing of ours runs meanwhile, as in a program that is stopped or busy.
        chord();
        QElapsedTimer held;
        held.start();
        m_other.key(XCB_KEY_PRESS, x);
        // Sleeping instead of running the loop keeps the program from handling anything while x
        // waits; the time until x is down is how long the keyboard was held.
        while (!m_other.isDown(x) && held.elapsed() < 3000)
            QThread::msleep(5);
        const qint64 keyHeld = held.elapsed();
        m_other.key(XCB_KEY_RELEASE, x);
        if (helperLate) {
            // SIGSTOP with waitpid under WUNTRACED returns once the helper has stopped.
            kill(helper, SIGSTOP);
            waitpid(helper, nullptr, WUNTRACED);
        }
        // Tapped again because nothing seemed to happen.
        chord();
        chord();

        // Three chords were typed; the program acts on the first within 2 s.
        runFor(2000, [&] { return presses > 0; });
        // The helper continues only after the program has acted, so the presses it held reach it
        // late.
        if (helperLate)
            kill(helper, SIGCONT);
        runFor(300);
        EXPECT_LT(keyHeld, 1000) << helperLate;
        // Three chords still give one call, whether the helper ran or was late.
        EXPECT_EQ(presses, 1) << helperLate;
    }
    m_platform->hotKeys().unregisterHotKey(*id);
}

TEST_F(X11PlatformTest, AHelperEndedForNotAnsweringIsBackWithinTwoSecondsAndAServerGrabEndsNone)
{
    const xcb_keycode_t x = m_other.keycode('x');
    ASSERT_TRUE(x);
    int presses = 0;
    const auto id = m_platform->hotKeys().registerHotKey(8, modifierflags::kCommand, "Super+C", [&] { ++presses; });
    ASSERT_TRUE(id);
    const pid_t stopped = hotKeyHelper();
    ASSERT_GT(stopped, 0);

    // The stopped helper no longer answers; a different vendrel-hotkeys child must take its place.
    kill(stopped, SIGSTOP);
    QElapsedTimer back;
    back.start();
    runFor(5000, [&] { return hotKeyHelper() > 0 && hotKeyHelper() != stopped; });
    EXPECT_LT(back.elapsed(), 2000);
    const pid_t restarted = hotKeyHelper();
    ASSERT_GT(restarted, 0);
    ASSERT_NE(restarted, stopped);
    // The new helper holds a key typed right after the hot key until the program acted.
    chord();
    m_other.key(XCB_KEY_PRESS, x);
    // Read right after the press: x not yet down means the new helper holds it.
    const bool heldBack = !m_other.isDown(x);
    runFor(2000, [&] { return presses == 1 && m_other.isDown(x); });
    m_other.key(XCB_KEY_RELEASE, x);
    EXPECT_TRUE(heldBack);
    EXPECT_EQ(presses, 1);

    // A grab asked of the helper while another client holds the server for 2 s.
    std::atomic<bool> serverHeld = false;
    // A thread with its own connection grabs the server for 2 s; registration starts only once
    // serverHeld shows the grab is in place, so the helper's requests wait behind it.
    std::thread holder([&] {
        OtherClient grabber;
        xcb_grab_server(grabber.connection());
        grabber.sync();
        serverHeld = true;
        std::this_thread::sleep_for(std::chrono::seconds(2));
        xcb_ungrab_server(grabber.connection());
        grabber.sync();
    });
    while (!serverHeld)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto second = m_platform->hotKeys().registerHotKey(7, modifierflags::kCommand, "Super+X", [] {});
    // join() makes sure the grab has ended before the loop runs on.
    holder.join();
    runFor(500);
    EXPECT_TRUE(second);
    // Same helper as before: waiting on a grabbed server was not taken for a helper that does not
    // answer.
    EXPECT_EQ(hotKeyHelper(), restarted);
    if (second)
        m_platform->hotKeys().unregisterHotKey(*second);
    m_platform->hotKeys().unregisterHotKey(*id);
}

TEST_F(X11PlatformTest, WithoutItsHelperAHotKeyWorksNeverHoldsTheKeyboardAndNeverNests)
{
    const xcb_keycode_t super = m_other.keycode(0xffeb);
    const xcb_keycode_t c = m_other.keycode('c');
    const xcb_keycode_t x = m_other.keycode('x');
    // The suite's helper lets the hot key of the test before go when it gets to it.
    runFor(2000, [&] { return !m_platform->hotKeys().isReserved(8, modifierflags::kCommand); });
    // A helper that cannot be started, and one that ends at once.
    for (const char* helper : {"/nonexistent/vendrel-hotkeys", "/bin/true"}) {
        // A separate layout, hold and hot-key set on the platform's connection, started with the
        // given helper path.
        X11KeyboardLayout layout(m_platform->connection());
        X11KeyboardHold hold;
        X11HotKeys hotKeys(m_platform->connection(), layout, hold, helper);
        int presses = 0;
        int depth = 0;
        int deepest = 0;
        // depth counts calls in progress; the chord and round trip inside the first call could
        // bring the second press in before the first returns, which would make deepest 2.
        const auto id = hotKeys.registerHotKey(8, modifierflags::kCommand, "Super+C", [&] {
            deepest = std::max(deepest, ++depth);
            // A round trip inside a handler, as opening the picker makes, brings in the
            // next press.
            if (++presses == 1) {
                chord();
                m_platform->connection().sync();
            }
            --depth;
        });
        ASSERT_TRUE(id) << helper;

        m_other.key(XCB_KEY_PRESS, super);
        m_other.key(XCB_KEY_PRESS, c);
        m_other.key(XCB_KEY_PRESS, x);
        // Without a helper nothing holds the keyboard, so x is down at once.
        EXPECT_TRUE(m_other.isDown(x)) << helper;
        m_other.key(XCB_KEY_RELEASE, x);
        m_other.key(XCB_KEY_RELEASE, c);
        m_other.key(XCB_KEY_RELEASE, super);
        runFor(2000, [&] { return presses == 2; });
        EXPECT_EQ(presses, 2) << helper;
        // Two calls, one per chord, never nested.
        EXPECT_EQ(deepest, 1) << helper;
        hotKeys.unregisterHotKey(*id);
    }
}

TEST_F(X11PlatformTest, CombinationAnotherClientHoldsIsReservedAndRefused)
{
    const xcb_keycode_t x = m_other.keycode('x');
    // Another client grabs X with Mod4 and Shift; isReserved must report Command and Shift on
    // virtual key 7 as taken.
    ASSERT_TRUE(m_other.grabKey(x, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT));
    const unsigned long flags = modifierflags::kCommand | modifierflags::kShift;
    EXPECT_TRUE(m_platform->hotKeys().isReserved(7, flags));
    {
        // Refused, it is named as the menus name it.
        const logging::Capture log;
        // Constructed while the combination is held: it must not register and must log the
        // refusal.
        const KeyShortcutHotKey refused(m_platform->hotKeys(), KeyShortcut(7, flags), [] {});
        EXPECT_FALSE(refused.isRegistered());
        EXPECT_EQ(log.lines(), std::vector<std::string> {"Hot key Super+Shift+X is held by another program"});
    }
    // Command alone on key 7 is not grabbed by the other client.
    EXPECT_FALSE(m_platform->hotKeys().isReserved(7, modifierflags::kCommand));
    // The probe took nothing for good.
    const auto id = m_platform->hotKeys().registerHotKey(7, modifierflags::kCommand, "Super+X", [] {});
    EXPECT_TRUE(id);
    m_platform->hotKeys().unregisterHotKey(*id);
}

TEST_F(X11PlatformTest, RecorderTakesACombinationTypedOnTheKeyboard)
{
    QWidget window;
    // Frameless, with no window manager placing or reparenting it.
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(100, 100, 200, 45);
    auto* recorder = new NJShortcutView(&window);
    recorder->setGeometry(10, 10, 160, 25);
    window.show();
    window.raise();
    window.activateWindow();
    const auto waitFor = [](const std::function<bool()>& done) -> bool {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    };
    // Activation must be complete before recording, or the keys go to another window.
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));
    recorder->setFocus();
    recorder->setRecording(true);

    // Super is Command: the key position comes from the event's scan code.
    const xcb_keycode_t super = m_other.keycode(0xffeb);
    const xcb_keycode_t shift = m_other.keycode(0xffe1);
    const xcb_keycode_t x = m_other.keycode('x');
    m_other.key(XCB_KEY_PRESS, super);
    m_other.key(XCB_KEY_PRESS, shift);
    m_other.tap(x);
    m_other.key(XCB_KEY_RELEASE, shift);
    m_other.key(XCB_KEY_RELEASE, super);
    ASSERT_TRUE(waitFor([&] { return recorder->shortcutValue().has_value(); }));
    // One combination ends recording: virtual key 7 with Command and Shift.
    EXPECT_EQ(*recorder->shortcutValue(), KeyShortcut(7, modifierflags::kCommand | modifierflags::kShift));
    EXPECT_FALSE(recorder->isRecording());

    // Keypad 1 without Num Lock is End to Qt; its position is still keypad 1.
    recorder->setRecording(true);
    const xcb_keycode_t keypadOne = m_other.keycode(0xff9c);
    ASSERT_TRUE(keypadOne);
    m_other.key(XCB_KEY_PRESS, super);
    m_other.tap(keypadOne);
    m_other.key(XCB_KEY_RELEASE, super);
    ASSERT_TRUE(waitFor([&] { return !recorder->isRecording(); }));
    EXPECT_EQ(*recorder->shortcutValue(), KeyShortcut(83, modifierflags::kCommand));
}

} // namespace
