/*
 * Exercises NJShortcutView, the shortcut recorder: starting and stopping recording by mouse and
 * keyboard, taking a key combination as its value and writing it to UserDefaults, refusing
 * combinations already in use with an alert, the opacity animations of the modifier caps driven by
 * the manual scheduler, binding to a defaults key, cap layout, theming and keys that pass through.
 * The fixture puts two recorders in a layout inside a HostWindow, shows and activates it, routes
 * alerts into m_alerts while moving fake keyboard focus to kAlertWindow, and counts every defaults
 * write. TearDown removes that observer and destroys the window before clearing the presenter and
 * the base fixture.
 */
#include "uikit/shortcuts/NJShortcutView.h"

#include "platform/ModifierFlags.h"
#include "platform/VirtualKeys.h"
#include "tests/uikit/FakeApplicationTest.h"
#include "uikit/animation/NJAnimationGroup.h"
#include "uikit/shortcuts/ModifierNames.h"
#include "uikit/shortcuts/NJKey.h"
#include "uikit/shortcuts/NJRolloverButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace modifierflags;

// The defaults key the recorders bind to here, the key code paired with modifiers throughout, and
// the window id the alert presenter hands the fake focus tracker.
constexpr const char* kKey = "PickColorShortCut";
constexpr std::uint64_t kX = 7;
constexpr std::uint64_t kAlertWindow = 0xa1e27;

// A window that notes the keys its recorders pass on.
class HostWindow final : public QWidget {
public:
    // Key events a recorder leaves unaccepted propagate to this parent, so this vector shows which
    // keys the recorders passed on.
    std::vector<int> passedKeys;

protected:
    // The base handler is not called, so passed keys stop here.
    void keyPressEvent(QKeyEvent* event) override { passedKeys.push_back(event->key()); }
};

class NJShortcutViewTest : public FakeApplicationTest {
protected:
    void SetUp() override
    {
        FakeApplicationTest::SetUp();
        NJShortcutView::setAlertPresenter(
            [this](const QString& title, const QString& message) {
                m_alerts.push_back({title, message});
                // Taking focus to another window lets the tests check that the recorder gives
                // focus back to its own window afterwards.
                m_platform->windowInput().takeKeyboardFocus(kAlertWindow, {});
            });
        m_window = std::make_unique<HostWindow>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_first = new NJShortcutView(m_window.get());
        m_second = new NJShortcutView(m_window.get());
        for (NJShortcutView* recorder : {m_first, m_second}) {
            recorder->setFixedSize(160, 25);
            layout->addWidget(recorder);
        }
        m_window->show();
        m_window->activateWindow();
        // Key clicks need an active window; a fatal failure in SetUp stops the test before its
        // body runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // Counts writes to any key, so the binding test can tell the recorder's own writes from
        // the test's.
        m_writes = m_defaults.observeAll([this](const std::string&, const Value&) { ++m_writeCount; });
    }
    void TearDown() override
    {
        m_defaults.removeObserver(m_writes);
        // The recorders are destroyed before the presenter is cleared and the base fixture
        // releases the application.
        m_window.reset();
        NJShortcutView::setAlertPresenter(nullptr);
        FakeApplicationTest::TearDown();
    }

    // Looks up a child cap by object name; null when there is none.
    NJKey* cap(NJShortcutView* recorder, const char* name) { return recorder->findChild<NJKey*>(name); }
    double alpha(NJShortcutView* recorder, const char* name)
    {
        // Reads the cap's current opacity as the animation group holds it.
        return NJAnimationGroup::widgetOpacity(cap(recorder, name));
    }
    NJRolloverButton* button(NJShortcutView* recorder, const char* name)
    {
        return recorder->findChild<NJRolloverButton*>(name);
    }
    std::optional<KeyShortcut> stored()
    {
        // Empty when no bytes are stored under kKey, otherwise whatever shortcutWithData decodes,
        // which is empty for the archive of no shortcut.
        const auto* bytes = m_defaults.objectForKey(kKey).bytes();
        return bytes ? KeyShortcut::shortcutWithData(*bytes) : std::nullopt;
    }
    void startRecording(NJShortcutView* recorder)
    {
        recorder->setFocus();
        // With focus on the recorder, Space starts recording; the ASSERT only returns from this
        // helper, so callers go on after a failure.
        QTest::keyClick(recorder, Qt::Key_Space);
        ASSERT_TRUE(recorder->isRecording());
    }

    std::unique_ptr<HostWindow> m_window;
    NJShortcutView* m_first = nullptr;
    NJShortcutView* m_second = nullptr;
    std::vector<std::pair<QString, QString>> m_alerts;
    UserDefaults::Token m_writes = 0;
    int m_writeCount = 0;
};

TEST_F(NJShortcutViewTest, EveryClickTogglesAndADoubleClickCountsOnce)
{
    m_second->setFocus();
    // Clicking the unfocused recorder both focuses it and starts recording; capturing a
    // combination ends recording, and each later click toggles it.
    QTest::mouseClick(m_first, Qt::LeftButton);
    EXPECT_TRUE(m_first->hasFocus());
    EXPECT_TRUE(m_first->isRecording());
    QTest::keyClick(m_first, Qt::Key_X, Qt::MetaModifier | Qt::ShiftModifier);
    ASSERT_TRUE(m_first->shortcutValue());
    EXPECT_FALSE(m_first->isRecording());
    QTest::mouseClick(m_first, Qt::LeftButton);
    EXPECT_TRUE(m_first->isRecording());
    QTest::mouseClick(m_first, Qt::LeftButton);
    EXPECT_FALSE(m_first->isRecording());

    // Both presses of a double click, as the window system sends them, start it once.
    m_first->setFocus();
    const auto send = [this](QEvent::Type type, quint64 time) {
        const QPointF point(5, 5);
        QMouseEvent event(type, point, m_second->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(m_second, &event);
    };
    // The timestamps start well past QTest's last one so Qt does not pair these presses with the
    // earlier clicks.
    const quint64 start = QTest::lastMouseTimestamp + 10000;
    send(QEvent::MouseButtonPress, start);
    send(QEvent::MouseButtonRelease, start + 50);
    send(QEvent::MouseButtonPress, start + 150);
    // The double-click event follows the second press; recording is still on after the sequence,
    // so the pair toggled once rather than twice.
    send(QEvent::MouseButtonDblClick, start + 150);
    send(QEvent::MouseButtonRelease, start + 200);
    EXPECT_TRUE(m_second->isRecording());
    // A click elsewhere ends the recording.
    QTest::mouseClick(m_first, Qt::LeftButton);
    EXPECT_FALSE(m_second->isRecording());
}

TEST_F(NJShortcutViewTest, KeysStartAndStopRecordingOrPassOn)
{
    m_first->setFocus();
    // Return starts and Escape stops without passing either on; Escape while not recording goes to
    // the host window.
    QTest::keyClick(m_first, Qt::Key_Return);
    EXPECT_TRUE(m_first->isRecording());
    QTest::keyClick(m_first, Qt::Key_Escape);
    EXPECT_FALSE(m_first->isRecording());
    EXPECT_TRUE(m_window->passedKeys.empty());
    QTest::keyClick(m_first, Qt::Key_Escape);
    EXPECT_EQ(m_window->passedKeys, std::vector<int> {Qt::Key_Escape});

    // Keypad Enter also starts; Tab ends recording and moves focus to the next recorder.
    QTest::keyClick(m_first, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(m_first->isRecording());
    QTest::keyClick(m_first, Qt::Key_Tab);
    EXPECT_FALSE(m_first->isRecording());
    EXPECT_TRUE(m_second->hasFocus());

    // With ignoresEnter, Return no longer starts recording and is passed on instead.
    m_second->setIgnoresEnter(true);
    QTest::keyClick(m_second, Qt::Key_Return);
    EXPECT_FALSE(m_second->isRecording());
    EXPECT_EQ(m_window->passedKeys.back(), Qt::Key_Return);

    m_second->setEnabled(false);
    // A disabled recorder refuses to start recording.
    m_second->setRecording(true);
    EXPECT_FALSE(m_second->isRecording());
}

TEST_F(NJShortcutViewTest, FreeCombinationBecomesTheValueAndIsStoredAtOnce)
{
    m_first->setAssociatedUserDefaultsKey(QString::fromLatin1(kKey), m_defaults);
    startRecording(m_first);
    EXPECT_TRUE(button(m_first, "clearButton")->isHidden());
    // Meta is recorded as kCommand; the value is written to defaults as soon as the combination is
    // taken.
    QTest::keyClick(m_first, Qt::Key_X, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_FALSE(m_first->isRecording());
    ASSERT_TRUE(m_first->shortcutValue());
    EXPECT_EQ(*m_first->shortcutValue(), KeyShortcut(kX, kCommand | kShift));
    EXPECT_EQ(stored(), KeyShortcut(kX, kCommand | kShift));
    // Written through to the file, not only held in memory.
    UserDefaults reread(m_folder / "settings.plist");
    ASSERT_TRUE(reread.objectForKey(kKey).bytes());
    EXPECT_EQ(KeyShortcut::shortcutWithData(*reread.objectForKey(kKey).bytes()), KeyShortcut(kX, kCommand | kShift));

    // The clear button sits at the right end.
    NJRolloverButton* clear = button(m_first, "clearButton");
    EXPECT_FALSE(clear->isHidden());
    // The clear button shows once there is a value and sits 4 pixels from the right edge.
    EXPECT_EQ(clear->x(), m_first->width() - clear->width() - 4);
    startRecording(m_first);
    EXPECT_TRUE(clear->isHidden());
    // While recording, the clear button hides and the reset button shows; clicking reset stops
    // recording and keeps the earlier value.
    EXPECT_FALSE(button(m_first, "resetButton")->isHidden());
    QTest::mouseClick(button(m_first, "resetButton"), Qt::LeftButton);
    EXPECT_FALSE(m_first->isRecording());
    EXPECT_EQ(*m_first->shortcutValue(), KeyShortcut(kX, kCommand | kShift));
}

TEST_F(NJShortcutViewTest, TakenCombinationIsRefusedWithAnAlertAndRecordingGoesOn)
{
    QMenu menu;
    // The menu takes Meta+Shift+S and the fake hot keys take kX with Command+Control, so each
    // combination is held in one of two ways.
    menu.addAction(QStringLiteral("Save"))->setShortcut(QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_S));
    m_app->setMainMenu(&menu);
    m_platform->hotKeys().setHeldElsewhere(static_cast<int>(kX), kCommand | kControl, true);

    startRecording(m_first);
    QTest::keyClick(m_first, Qt::Key_S, Qt::MetaModifier | Qt::ShiftModifier);
    ASSERT_EQ(m_alerts.size(), 1u);
    // Meta is named Super in the alert title, and the message names the menu item that holds the
    // combination.
    EXPECT_EQ(m_alerts[0].first, QString::fromUtf8("The key combination Super+Shift+S cannot be used"));
    EXPECT_EQ(m_alerts[0].second,
              QString::fromUtf8("This shortcut cannot be used because it is already used by the menu item \u2018Save\u2019."));
    EXPECT_TRUE(m_first->isRecording());
    EXPECT_FALSE(m_first->shortcutValue());

    QTest::keyClick(m_first, Qt::Key_X, Qt::MetaModifier | Qt::ControlModifier);
    ASSERT_EQ(m_alerts.size(), 2u);
    // A combination held by the system gets the fixed system message instead.
    EXPECT_EQ(m_alerts[1].second, QString::fromUtf8(KeyShortcut::kSystemShortcutMessage));
    EXPECT_TRUE(m_first->isRecording());
    // The window gets back the keyboard focus the alert took.
    EXPECT_EQ(m_platform->windowInput().focus(), m_window->windowHandle()->winId());
}

TEST_F(NJShortcutViewTest, HeldModifiersLightTheirCaps)
{
    startRecording(m_first);
    QTest::keyPress(m_first, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyPress(m_first, Qt::Key_Alt, Qt::ShiftModifier | Qt::AltModifier);
    // Without a value the caps change at once.
    EXPECT_DOUBLE_EQ(alpha(m_first, "shiftKey"), 1.0);
    EXPECT_DOUBLE_EQ(alpha(m_first, "optionKey"), 1.0);
    EXPECT_DOUBLE_EQ(alpha(m_first, "controlKey"), 0.1);
    EXPECT_DOUBLE_EQ(alpha(m_first, "commandKey"), 0.1);
    EXPECT_DOUBLE_EQ(alpha(m_first, "mainKey"), 0.1);
    QTest::keyRelease(m_first, Qt::Key_Alt, Qt::ShiftModifier);
    QTest::keyRelease(m_first, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(alpha(m_first, "shiftKey"), 0.1);
    EXPECT_DOUBLE_EQ(alpha(m_first, "optionKey"), 0.1);
    EXPECT_FALSE(m_first->shortcutValue());

    // With a value the caps light over 0.2 s and fade over 0.1 s.
    m_first->setShortcutValue(NJShortcut(kX, kCommand));
    // Advancing 1 s finishes the animations set off by setting the value and by starting to
    // record, so only the Control press is measured.
    m_scheduler.advance(1);
    startRecording(m_first);
    m_scheduler.advance(1);
    QTest::keyPress(m_first, Qt::Key_Control, Qt::ControlModifier);
    m_scheduler.advance(0.1);
    const double halfway = alpha(m_first, "controlKey");
    // Halfway through the 0.2 s fade-in the opacity lies strictly between its ends; 0.25 s in it
    // is full, and 0.25 s after release it is back to 0.1.
    EXPECT_GT(halfway, 0.15);
    EXPECT_LT(halfway, 0.95);
    m_scheduler.advance(0.15);
    EXPECT_DOUBLE_EQ(alpha(m_first, "controlKey"), 1.0);
    QTest::keyRelease(m_first, Qt::Key_Control, Qt::NoModifier);
    m_scheduler.advance(0.25);
    EXPECT_DOUBLE_EQ(alpha(m_first, "controlKey"), 0.1);
}

// As X11 reports them: the modifiers from before the key, and with Shift held the Alt key
// types Meta_L, which Qt names Key_Meta.
TEST_F(NJShortcutViewTest, ShiftThenAltLightsShiftAndAltWhateverKeyTheAltKeyTypes)
{
    constexpr quint32 kShiftScanCode = 50;
    constexpr quint32 kAltScanCode = 64;
    // The fake layout maps each scan code to a modifier, so the caps can follow the physical key
    // whatever key name Qt gives it.
    m_platform->keyboardLayout().setModifierKey(kShiftScanCode, kShift);
    m_platform->keyboardLayout().setModifierKey(kAltScanCode, kOption);
    startRecording(m_first);
    const auto send = [this](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, quint32 scanCode) {
        QKeyEvent event(type, key, modifiers, scanCode, 0, 0);
        QApplication::sendEvent(m_first, &event);
    };
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, kShiftScanCode);
    // Key_Meta with the Alt scan code lights Option, not Command.
    send(QEvent::KeyPress, Qt::Key_Meta, Qt::ShiftModifier, kAltScanCode);
    EXPECT_DOUBLE_EQ(alpha(m_first, "shiftKey"), 1.0);
    EXPECT_DOUBLE_EQ(alpha(m_first, "optionKey"), 1.0);
    EXPECT_DOUBLE_EQ(alpha(m_first, "commandKey"), 0.1);
    // On release the event still reports Alt among the held modifiers, yet Option goes dark while
    // Shift stays lit.
    send(QEvent::KeyRelease, Qt::Key_Meta, Qt::ShiftModifier | Qt::AltModifier, kAltScanCode);
    EXPECT_DOUBLE_EQ(alpha(m_first, "shiftKey"), 1.0);
    EXPECT_DOUBLE_EQ(alpha(m_first, "optionKey"), 0.1);
}

TEST_F(NJShortcutViewTest, AfterTheTakenAlertTheCapsShowTheModifiersHeldNow)
{
    // Shift+Option+Space is held elsewhere, so pressing it raises the alert.
    m_platform->hotKeys().setHeldElsewhere(virtualkeys::kSpace, kShift | kOption, true);
    // The keys go up while the alert has the keyboard: the recorder never sees them.
    QWindow elsewhere;
    elsewhere.show();
    NJShortcutView::setAlertPresenter([&elsewhere](const QString&, const QString&) {
        QTest::keyRelease(&elsewhere, Qt::Key_Alt, Qt::ShiftModifier);
        QTest::keyRelease(&elsewhere, Qt::Key_Shift, Qt::NoModifier);
    });
    startRecording(m_first);
    // Sent to the host window's handle so the press travels the window system path to the focused
    // recorder.
    QTest::keyPress(m_window->windowHandle(), Qt::Key_Space, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_TRUE(m_first->isRecording());
    // After the alert the caps show nothing held, not the Shift and Option the recorder last saw
    // pressed.
    EXPECT_DOUBLE_EQ(alpha(m_first, "shiftKey"), 0.1);
    EXPECT_DOUBLE_EQ(alpha(m_first, "optionKey"), 0.1);
}

TEST_F(NJShortcutViewTest, DeleteClearsAndStoresTheArchiveOfNoShortcut)
{
    m_defaults.setObject(kKey, Value::data(KeyShortcut(kX, kCommand).data()));
    m_first->setAssociatedUserDefaultsKey(QString::fromLatin1(kKey), m_defaults);
    ASSERT_TRUE(m_first->shortcutValue());
    startRecording(m_first);
    // Backspace while recording clears the value and ends recording.
    QTest::keyClick(m_first, Qt::Key_Backspace);
    EXPECT_FALSE(m_first->isRecording());
    EXPECT_FALSE(m_first->shortcutValue());
    // The key is still written: its bytes are the archive of no shortcut, which decodes to
    // nothing.
    EXPECT_TRUE(m_defaults.isStored(kKey));
    EXPECT_FALSE(stored());
    EXPECT_TRUE(button(m_first, "clearButton")->isHidden());
}

TEST_F(NJShortcutViewTest, StartingASecondRecorderStopsTheFirst)
{
    startRecording(m_first);
    // Only one recorder records at a time; starting the second ends the first.
    startRecording(m_second);
    EXPECT_FALSE(m_first->isRecording());
    // Setting the first one's value leaves the second one's monitors in place.
    m_first->setShortcutValue(NJShortcut(kX, kCommand));
    // The second recorder still lights its Shift cap, so its key monitors survived the first one's
    // value change.
    QTest::keyPress(m_second, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(alpha(m_second, "shiftKey"), 1.0);
    QTest::keyRelease(m_second, Qt::Key_Shift, Qt::NoModifier);
}

TEST_F(NJShortcutViewTest, BindingFollowsTheKeyWithoutEchoAndUnbindingRestoresTheValue)
{
    m_first->setShortcutValue(NJShortcut(kX, kOption | kCommand));
    m_defaults.setObject(kKey, Value::data(KeyShortcut(8, kCommand).data()));
    const int writesBefore = m_writeCount;
    // Binding takes the stored value over the one set before and writes nothing back.
    m_first->setAssociatedUserDefaultsKey(QString::fromLatin1(kKey), m_defaults);
    EXPECT_EQ(m_first->associatedUserDefaultsKey(), QString::fromLatin1(kKey));
    EXPECT_EQ(*m_first->shortcutValue(), KeyShortcut(8, kCommand));

    m_defaults.setObject(kKey, Value::data(KeyShortcut(9, kControl).data()));
    EXPECT_EQ(*m_first->shortcutValue(), KeyShortcut(9, kControl));
    // Bytes that do not decode clear the value; the count is up by exactly the test's two writes,
    // so the recorder itself wrote nothing.
    m_defaults.setObject(kKey, Value::data({1, 2, 3}));
    EXPECT_FALSE(m_first->shortcutValue());
    EXPECT_EQ(m_writeCount, writesBefore + 2);

    // Unbinding with an empty key restores the value held before binding and leaves the stored
    // bytes as they are.
    m_first->setAssociatedUserDefaultsKey(QString(), m_defaults);
    EXPECT_EQ(m_first->associatedUserDefaultsKey(), QString());
    EXPECT_EQ(*m_first->shortcutValue(), KeyShortcut(kX, kOption | kCommand));
    EXPECT_EQ(m_writeCount, writesBefore + 2);
    EXPECT_EQ(m_defaults.objectForKey(kKey), Value::data({1, 2, 3}));
}

TEST_F(NJShortcutViewTest, MainCapWidensWithItsNameAndTheCapsLineUp)
{
    // Key code 111 names itself F12, so the main cap grows to at least 20 pixels wider than it is
    // tall.
    m_first->setShortcutValue(NJShortcut(111, kShift | kCommand));
    m_scheduler.advance(1);
    const int side = cap(m_first, "mainKey")->height();
    const int wide = cap(m_first, "mainKey")->width();
    EXPECT_GE(wide, side + 20);
    EXPECT_EQ(cap(m_first, "mainKey")->prettyStringValue(), QStringLiteral("F12"));
    // Command and Shift take places; Control and Option give theirs up.
    EXPECT_EQ(cap(m_first, "commandKey")->x(), 2);
    const int commandWidth = cap(m_first, "commandKey")->width();
    EXPECT_EQ(cap(m_first, "shiftKey")->x(), 2 + commandWidth + 3);
    EXPECT_EQ(cap(m_first, "mainKey")->x(), 2 + commandWidth + 3 + cap(m_first, "shiftKey")->width() + 3);
    EXPECT_DOUBLE_EQ(alpha(m_first, "mainKey"), 1.0);

    m_first->setShortcutValue(NJShortcut(kX, kCommand));
    m_scheduler.advance(1);
    // The shorter name X gives a narrower main cap, but never narrower than its height.
    EXPECT_GE(cap(m_first, "mainKey")->width(), side);
    EXPECT_LT(cap(m_first, "mainKey")->width(), wide);
    EXPECT_EQ(cap(m_first, "mainKey")->prettyStringValue(), QStringLiteral("X"));
}

TEST_F(NJShortcutViewTest, TheCapsReadAsTheShortcutsTextDoes)
{
    // For each flag set, the caps shown above half opacity are read left to right, joined with
    // '+', and must match the prefix modifiernames gives plus the key name.
    for (const unsigned long flags : {kShift | kControl | kOption | kCommand, kShift | kCommand, kOption | kCommand}) {
        m_first->setShortcutValue(NJShortcut(kX, flags));
        m_scheduler.advance(1);
        std::vector<const NJKey*> shown;
        for (const NJKey* key : m_first->findChildren<NJKey*>()) {
            if (NJAnimationGroup::widgetOpacity(key) > 0.5)
                shown.push_back(key);
        }
        std::sort(shown.begin(), shown.end(), [](const NJKey* a, const NJKey* b) { return a->x() < b->x(); });
        QStringList names;
        for (const NJKey* key : shown)
            names << key->prettyStringValue();
        EXPECT_EQ(names.join(u'+'), modifiernames::prefix(flags) + "X");
    }
}

TEST_F(NJShortcutViewTest, TheRecorderIsADarkFieldInTheDarkTheme)
{
    const auto ground = [this] {
        // Right of the last cap and left of the clear button.
        const QImage image = m_first->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2).lightness();
    };
    // The centre pixel is light in the light theme and must fall below 60 after switching to dark.
    EXPECT_GT(ground(), 200);
    m_defaults.setObject("userInterface", Value("dark"));
    m_app->themeChanged();
    ASSERT_TRUE(m_app->darkMode());
    // The widgets take the new palette as the event loop delivers it.
    QCoreApplication::processEvents();
    EXPECT_LT(ground(), 60);
}

TEST_F(NJShortcutViewTest, CommandWAndQReachTheWindowWhileRecording)
{
    int closes = 0;
    QShortcut close(QKeySequence(Qt::META | Qt::Key_W), m_window.get());
    QObject::connect(&close, &QShortcut::activated, [&] { ++closes; });
    startRecording(m_first);
    // A Meta+W shortcut on the window still fires while recording; the recorder stays recording
    // and takes no value.
    QTest::keyClick(m_first, Qt::Key_W, Qt::MetaModifier);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(m_first->isRecording());
    EXPECT_FALSE(m_first->shortcutValue());
}

TEST_F(NJShortcutViewTest, DirectEntryTakesAValidCombinationWithoutRecording)
{
    m_first->setFocus();
    // Without direct entry, a combination typed while not recording is ignored; with it enabled,
    // the same combination becomes the value.
    QTest::keyClick(m_first, Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(m_first->shortcutValue());
    m_first->setDirectEnteringEnabled(true);
    QTest::keyClick(m_first, Qt::Key_X, Qt::ControlModifier);
    ASSERT_TRUE(m_first->shortcutValue());
    EXPECT_EQ(*m_first->shortcutValue(), KeyShortcut(kX, kControl));
}

} // namespace

TEST_F(NJShortcutViewTest, EveryCapsTextStaysInsideItsBorder)
{
    // A recorder with no parent sized to its own size hint, carrying all four modifiers and the
    // wide F12 name, so the caps fill it as much as they can.
    NJShortcutView recorder;
    recorder.resize(recorder.sizeHint());
    recorder.setShortcutValue(NJShortcut(111, kShift | kControl | kOption | kCommand));
    m_scheduler.advance(1);
    const QImage image = recorder.grab().toImage();
    for (const NJKey* key : recorder.findChildren<NJKey*>()) {
        const QRect cap = key->geometry();
        // Each cap must end within the recorder's width.
        EXPECT_LE(cap.right(), recorder.width()) << key->objectName().toStdString();
        // Text is the only dark ink; the border is 3 pixels in and 1 pixel wide, and the
        // text keeps two pixels of air from it on either side.
        const QRect inside = cap.adjusted(6, 4, -6, -4);
        int ink = 0;
        for (int y = cap.top(); y <= cap.bottom(); ++y) {
            for (int x = cap.left(); x <= cap.right(); ++x) {
                // Pixels with lightness below 100 count as ink.
                if (image.pixelColor(x, y).lightness() >= 100)
                    continue;
                ++ink;
                EXPECT_TRUE(inside.contains(x, y)) << key->objectName().toStdString() << " at " << x << "," << y;
            }
        }
        // More than 10 ink pixels means the cap actually drew text, so an empty cap cannot pass
        // the containment check by drawing nothing.
        EXPECT_GT(ink, 10) << key->objectName().toStdString();
    }
}
