/*
 * Runs the shortcut recorder against a real X server and a second X client that grabs combinations
 * and types through XTEST. The other client grabs a combination, the test shows a window holding a
 * recorder, waits until the server has given that window the input focus, then types the grabbed
 * keys; the recorder must notice the combination is taken and raise an alert while still
 * recording. Alerts are caught by a presenter hook, or, as modal windows with their own loop, by a
 * timer that polls for the active modal widget.
 */
#include "tests/platform/x11/X11ApplicationTest.h"

#include "uikit/animation/NJAnimationGroup.h"
#include "uikit/shortcuts/NJShortcutView.h"

#include "platform/x11/X11Reply.h"

#include <QCoreApplication>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kAltL = 0xffe9;
constexpr xcb_keysym_t kShiftL = 0xffe1;
constexpr xcb_keysym_t kK = 0x6b;
constexpr xcb_keysym_t kSpace = 0x20;

// Another X client: it holds key grabs and types through XTEST.
class OtherClient final {
public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
    {
    }
    ~OtherClient() { xcb_disconnect(m_connection); }

    xcb_keycode_t keycode(xcb_keysym_t keysym)
    {
        // Reads the mapping of every key code and compares only each key's first keysym, so a
        // keysym typed only with Shift is not found and 0 comes back.
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const auto mapping = adoptReply(xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr));
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        for (int i = 0; i < count; ++i) {
            if (keysyms[i * mapping->keysyms_per_keycode] == keysym)
                return static_cast<xcb_keycode_t>(setup->min_keycode + i);
        }
        return 0;
    }
    void grab(xcb_keysym_t keysym, std::uint16_t modifiers)
    {
        // owner_events set and both modes asynchronous; sync() returns only after the server has
        // the grab, before anything is typed.
        xcb_grab_key(m_connection, 1, m_root, modifiers, keycode(keysym), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        sync();
    }
    void press(xcb_keysym_t key, bool down)
    {
        // With the current time and no window, XTEST injects the key as if typed, to wherever the
        // focus is.
        xcb_test_fake_input(m_connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(key), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        sync();
    }
    // Presses the keys in order and releases them in reverse.
    void type(const std::vector<xcb_keysym_t>& keys)
    {
        for (const xcb_keysym_t key : keys)
            xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keycode(key), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, keycode(*key), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    xcb_window_t focus()
    {
        const auto reply = adoptReply(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        // A missing reply reads as no focus.
        return reply ? reply->focus : XCB_NONE;
    }
    // The direct children of the root, bottom to top.
    std::vector<xcb_window_t> stackingOrder()
    {
        const auto tree = adoptReply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }
    // The root's child that holds the window: its frame under a window manager.
    xcb_window_t frameOf(xcb_window_t window)
    {
        for (;;) {
            const auto tree = adoptReply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
            // Climbs parents until the next one is the root, so the window itself comes back when
            // nothing frames it or the query fails.
            if (!tree || tree->parent == m_root || tree->parent == XCB_NONE)
                return window;
            window = tree->parent;
        }
    }
    // A round trip: the focus reply comes only after the server has handled every earlier request
    // of this connection.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

class X11KeyboardTest : public X11ApplicationTest {
protected:
    // Runs the event loop until the condition holds, for at most two seconds.
    static bool waitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }
    static xcb_window_t idOf(const QWidget& window)
    {
        return static_cast<xcb_window_t>(window.windowHandle()->winId());
    }
    // Shows the window with a recorder, gives it the keyboard, records and types the
    // combination the other client holds.
    NJShortcutView* recordHeldCombination(QWidget& window)
    {
        // Control with Mod1, the modifiers of the Control, Alt and K typed below.
        m_other.grab(kK, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
        auto* recorder = new NJShortcutView(&window);
        window.show();
        NJApplication::makeKeyWindow(&window);
        // Keys typed before the window has the focus would go to another window.
        EXPECT_TRUE(waitFor([&] { return m_other.focus() == idOf(window); }));
        recorder->setRecording(true);
        m_other.type({kControlL, kAltL, kK});
        return recorder;
    }

    // The alert runs its own loop: it is handed to the block, then closed, from within it.
    void closeAlertWhenShown(const std::function<void(QWidget& alert)>& block)
    {
        // A modal dialog's own loop still runs timers, so this handler, the block and the close
        // run inside it; stopping the timer first makes the block run once.
        QObject::connect(&m_alertPoll, &QTimer::timeout, [this, block] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            m_alertPoll.stop();
            block(*modal);
            modal->close();
        });
        m_alertPoll.start(20);
    }

    OtherClient m_other;
    QTimer m_alertPoll;
};

TEST_F(X11KeyboardTest, TheRecorderSeesACombinationAnotherProgramHoldsAndRefusesIt)
{
    std::vector<QString> alerts;
    // The hook records titles instead of showing alerts; it is cleared at the end because it
    // captures the local vector.
    NJShortcutView::setAlertPresenter([&alerts](const QString& title, const QString&) { alerts.push_back(title); });
    QWidget window;
    NJShortcutView* recorder = recordHeldCombination(window);
    EXPECT_TRUE(waitFor([&] { return !alerts.empty(); }));
    // Refusing the combination leaves the recorder recording.
    EXPECT_TRUE(recorder->isRecording());
    recorder->setRecording(false);
    NJShortcutView::setAlertPresenter(nullptr);
}

TEST_F(X11KeyboardTest, TheTakenAlertStandsAboveTheRecordersAlwaysOnTopWindow)
{
    // A frameless tool window kept on top; the alert's frame must still stand higher in the root's
    // stacking order.
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(200, 200, 600, 400);
    NJShortcutView* recorder = recordHeldCombination(window);
    std::vector<xcb_window_t> order;
    xcb_window_t alert = XCB_NONE;
    closeAlertWhenShown([&](QWidget& modal) {
        // Runs inside the alert's loop: both connections are synced so the stacking order read is
        // the server's current one.
        alert = m_other.frameOf(idOf(modal));
        m_other.sync();
        m_platform->connection().sync();
        order = m_other.stackingOrder();
    });
    EXPECT_TRUE(waitFor([&] { return alert != XCB_NONE; }));
    // Index in the bottom-to-top list, so higher is above; an absent window gives the list's size.
    const auto position = [&order](xcb_window_t id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    EXPECT_GT(position(alert), position(m_other.frameOf(idOf(window))));
    recorder->setRecording(false);
}

// With Shift held the Alt key types Meta_L; after the alert, which took the keys'
// releases, the caps show what is held.
TEST_F(X11KeyboardTest, ShiftThenAltLightsShiftAndAltAndTheAlertLeavesNoCapLit)
{
    // The other client holds Space with Shift and Mod1, so Space typed while Shift and Alt are
    // down is a taken combination.
    m_other.grab(kSpace, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1);
    QWidget window;
    window.setGeometry(200, 200, 400, 100);
    auto* recorder = new NJShortcutView(&window);
    window.show();
    NJApplication::makeKeyWindow(&window);
    ASSERT_TRUE(waitFor([&] { return m_other.focus() == idOf(window); }));
    recorder->setRecording(true);
    // A cap counts as lit when its opacity is above one half.
    const auto lit = [recorder](const char* cap) {
        return NJAnimationGroup::widgetOpacity(recorder->findChild<QWidget*>(cap)) > 0.5;
    };
    m_other.press(kShiftL, true);
    m_other.press(kAltL, true);
    EXPECT_TRUE(waitFor([&] { return lit("shiftKey") && lit("optionKey"); }));
    // The command cap stays dark, since no Super key was pressed.
    EXPECT_FALSE(lit("commandKey"));

    closeAlertWhenShown([](QWidget&) {});
    // Let go at once: the releases arrive while the alert opens.
    for (const auto& [key, down] : {std::pair(kSpace, true), {kSpace, false}, {kAltL, false}, {kShiftL, false}})
        m_other.press(key, down);
    // The poll stops once the alert was found and closed.
    EXPECT_TRUE(waitFor([&] { return !m_alertPoll.isActive(); }));
    EXPECT_TRUE(waitFor([&] { return !lit("shiftKey") && !lit("optionKey"); }));
    EXPECT_TRUE(recorder->isRecording());
    recorder->setRecording(false);
}

} // namespace
