/*
 * Exercises NJApplication against the fake platform: theme and appearance resolution, appearance
 * notifications, screen geometry queries, cursor hide/show retries, the window-owner cache, the
 * modifier and gesture event taps, modifier notifications from key events, login items and paste.
 * The fixture builds on FakeApplicationTest, which supplies m_app, m_platform, m_defaults and
 * m_scheduler. It installs a RecordingDelegate as the application's delegate and counts every
 * kAppearanceChangedNotification on the default NotificationCenter. The observer is added in SetUp
 * and removed in TearDown, so each test starts its count at zero.
 */
#include "uikit/application/NJApplication.h"

#include "uikit/application/NJApplicationDelegate.h"
#include "uikit/application/NJGestureResponder.h"
#include "uikit/application/ThemeColors.h"

#include "foundation/CommandLineState.h"
#include "foundation/Log.h"
#include "foundation/ManualScheduler.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "platform/ModifierFlags.h"
#include "platform/fake/FakePlatform.h"
#include "tests/foundation/TemporaryFolder.h"
#include "tests/uikit/FakeApplicationTest.h"

#include <QKeyEvent>
#include <QMenu>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Logs each gesture callback by name, in call order; begin and end also flip m_active, which
// gestureActive reports back, so the gesture test can see the begin/end framing the application
// adds around magnify events.
class RecordingResponder final : public NJGestureResponder {
public:
    bool gestureActive() const override { return m_active; }
    void doRotateWithEvent(const GestureEvent&) override { m_calls.push_back("rotate"); }
    void doBeginGestureWithEvent(const GestureEvent&) override
    {
        m_calls.push_back("begin");
        m_active = true;
    }
    void doEndGestureWithEvent(const GestureEvent&) override
    {
        m_calls.push_back("end");
        m_active = false;
    }
    void doMagnifyWithEvent(const GestureEvent&) override { m_calls.push_back("magnify"); }

    bool m_active = false;
    std::vector<std::string> m_calls;
};

// Counts front-app switches, keeps the flags of every flagsChanged call, answers isWindowKey from
// a field the test sets, and hands out its own responder as the zoom view, so dispatched gestures
// land in m_responder.m_calls.
class RecordingDelegate final : public NJApplicationDelegate {
public:
    void frontAppSwitched() override { ++m_switches; }
    void flagsChanged(const ModifierFlagsEvent& event) override { m_flags.push_back(event.modifierFlags); }
    bool isWindowKey() const override { return m_windowKey; }
    NJGestureResponder* zoomView() override { return &m_responder; }
    void applicationDidChangeScreenParameters() override {}

    int m_switches = 0;
    bool m_windowKey = false;
    std::vector<unsigned long> m_flags;
    RecordingResponder m_responder;
};

class NJApplicationTest : public FakeApplicationTest {
protected:
    void SetUp() override
    {
        FakeApplicationTest::SetUp();
        m_app->setDelegate(&m_delegate);
        m_token = NotificationCenter::defaultCenter().addObserver(
            NJApplication::kAppearanceChangedNotification,
            [this](const NotificationCenter::Notification& n) {
                // Every appearance post in these tests must come from the application under test.
                EXPECT_EQ(n.sender, m_app.get());
                ++m_appearanceNotifications;
            });
    }
    void TearDown() override
    {
        // Removed before the base teardown because the observer lambda captures this and must not
        // fire once the fixture is gone.
        NotificationCenter::defaultCenter().removeObserver(m_token);
        FakeApplicationTest::TearDown();
    }

    // Sets only major and minor, with patch 0, on the fake system info; the appearance tests use
    // it to select a branch.
    void setVersion(long major, long minor) { m_platform->systemInfo().setOperatingSystemVersion({major, minor, 0}); }

    RecordingDelegate m_delegate;
    NotificationCenter::Token m_token = 0;
    int m_appearanceNotifications = 0;
};

// The userInterface default overrides the system theme, and the match is case-sensitive: "Dark"
// gives light even while the system is dark, rather than falling back. Only removing the key
// brings back the system theme.
TEST_F(NJApplicationTest, UserInterfaceSettingWinsOverTheSystemTheme)
{
    m_platform->themePreference().setDark(true);
    m_defaults.setObject("userInterface", Value("light"));
    EXPECT_FALSE(m_app->themeIsDark());
    m_defaults.setObject("userInterface", Value("dark"));
    EXPECT_TRUE(m_app->themeIsDark());
    m_defaults.setObject("userInterface", Value("Dark"));
    EXPECT_FALSE(m_app->themeIsDark());
    m_defaults.removeObject("userInterface");
    EXPECT_TRUE(m_app->themeIsDark());
    m_platform->themePreference().setDark(false);
    EXPECT_FALSE(m_app->themeIsDark());
}

TEST_F(NJApplicationTest, InitializationCopiesTheCommandLineStateAndTheTheme)
{
    // The globals are reset before the checks, so passing checks show that initialization kept
    // copies of the CLI mode, the one-entry settings and the theme, rather than reading the
    // globals later.
    commandline::setCLIMode(true);
    commandline::setSettings(Dictionary {{"exportFormat", Value("HEX")}});
    m_platform->themePreference().setDark(true);
    m_app->initialization();
    commandline::setCLIMode(false);
    commandline::setSettings(Dictionary {});
    EXPECT_TRUE(m_app->isCLIMode());
    EXPECT_EQ(m_app->CLIParams().size(), 1u);
    EXPECT_TRUE(m_app->darkMode());
}

TEST_F(NJApplicationTest, ThemeChangedPostsEveryTime)
{
    m_app->initialization();
    // themeChanged posts on each call even when nothing changed; after initialization the
    // platform's own theme change also posts (the third) and updates darkMode.
    m_app->themeChanged();
    m_app->themeChanged();
    EXPECT_EQ(m_appearanceNotifications, 2);
    // The desktop's own change arrives through the same path.
    m_platform->themePreference().setDark(true);
    EXPECT_EQ(m_appearanceNotifications, 3);
    EXPECT_TRUE(m_app->darkMode());
}

TEST_F(NJApplicationTest, QtWidgetsTakeTheThemesPalette)
{
    m_app->initialization();
    QMenu menu;
    // Lightness above 200 counts as light and below 80 as dark.
    EXPECT_GT(menu.palette().color(QPalette::Window).lightness(), 200);
    m_platform->themePreference().setDark(true);
    // The palette reaches widgets through posted events, so they are flushed before checking both
    // the application palette and an already-existing menu.
    QCoreApplication::sendPostedEvents();
    for (const QPalette& palette : {QApplication::palette(), menu.palette()}) {
        EXPECT_LT(palette.color(QPalette::Window).lightness(), 80);
        EXPECT_LT(palette.color(QPalette::Base).lightness(), 80);
        EXPECT_GT(palette.color(QPalette::WindowText).lightness(), 200);
        EXPECT_GT(palette.color(QPalette::Text).lightness(), 200);
    }
    m_platform->themePreference().setDark(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_LT(menu.palette().color(QPalette::WindowText).lightness(), 80);
}

TEST_F(NJApplicationTest, MenuSeparatorsStandOutFromTheMenuInBothThemes)
{
    m_app->initialization();
    for (const bool dark : {false, true}) {
        m_platform->themePreference().setDark(dark);
        QCoreApplication::sendPostedEvents();
        QMenu menu;
        menu.addAction(QStringLiteral("Above"));
        QAction* separator = menu.addSeparator();
        menu.addAction(QStringLiteral("Below"));
        menu.ensurePolished();
        menu.adjustSize();
        // Grabs only the separator's row and takes its top-left pixel as the menu background.
        const QImage image = menu.grab(menu.actionGeometry(separator)).toImage();
        const QColor ground = image.pixelColor(0, 0);
        // Starts at 1, the contrast of a colour with itself, and keeps the highest contrast found
        // down the row's centre column; at least 3.0 is needed in each theme.
        double strongest = 1;
        for (int y = 0; y < image.height(); ++y)
            strongest = std::max(strongest, themecolors::contrastRatio(image.pixelColor(image.width() / 2, y), ground));
        EXPECT_GE(strongest, 3.0) << dark;
    }
}

TEST_F(NJApplicationTest, NoThemeObserverBeforeInitialization)
{
    // Before initialization no theme observer exists: a system change neither posts nor changes
    // darkMode.
    m_platform->themePreference().setDark(true);
    EXPECT_EQ(m_appearanceNotifications, 0);
    EXPECT_FALSE(m_app->darkMode());
}

TEST_F(NJApplicationTest, OlderAndLaterSystemsTakeTheAquaAppearanceInBothThemes)
{
    // Even with the view class reported present, the versions 10.9, 11.0 and 6.1 report vibrancy
    // unavailable and Aqua in both themes.
    m_platform->systemInfo().setHasVisualEffectView(true);
    for (const auto& [major, minor] : {std::pair {10L, 9L}, std::pair {11L, 0L}, std::pair {6L, 1L}}) {
        setVersion(major, minor);
        for (const bool dark : {false, true}) {
            m_platform->themePreference().setDark(dark);
            // Initialization runs again for each combination so the appearance is recomputed from
            // the current version and theme.
            m_app->initialization();
            EXPECT_FALSE(m_app->isVisualEffectViewAvailable()) << major << "." << minor;
            EXPECT_EQ(m_app->getAppAppearanceName(), NJApplication::kAppearanceNameAqua) << major << "." << minor;
        }
    }
}

TEST_F(NJApplicationTest, VibrancyNeedsTenTenAndTheViewClass)
{
    setVersion(10, 12);
    // At 10.12, availability still needs the view class, which registerDummyVisualEffectView
    // supplies.
    EXPECT_FALSE(m_app->isVisualEffectViewAvailable());
    m_app->registerDummyVisualEffectView();
    EXPECT_TRUE(m_app->isVisualEffectViewAvailable());
    m_app->initialization();
    EXPECT_EQ(m_app->getAppAppearanceName(), NJApplication::kAppearanceNameVibrantLight);
    // Once initialized, the appearance name follows a later theme change without another
    // initialization call.
    m_platform->themePreference().setDark(true);
    EXPECT_EQ(m_app->getAppAppearanceName(), NJApplication::kAppearanceNameVibrantDark);
}

TEST_F(NJApplicationTest, TheRunningSystemTakesTheOlderBranch)
{
    // With the fixture's default system info the appearance is Aqua, and checkVisualEffectChange
    // posts nothing because the appearance stays the same.
    EXPECT_EQ(m_app->currentAppearance(), NJApplication::kAppearanceNameAqua);
    m_app->checkVisualEffectChange();
    EXPECT_EQ(m_appearanceNotifications, 0);
}

// Qt on a platform that is not X11 gives no platform services: the application still
// starts, so the caller can say so and end.
TEST(NJApplicationWithoutPlatform, StartsWithTheAquaAppearanceAndSaysItHasNoPlatform)
{
    int argc = 1;
    char arg0[] = "test";
    // argv ends in nullptr after its single entry, matching argc of 1.
    char* argv[] = {arg0, nullptr};
    const NJApplication app(argc, argv);
    EXPECT_FALSE(app.hasPlatform());
    EXPECT_EQ(app.currentAppearance(), NJApplication::kAppearanceNameAqua);
}

TEST_F(NJApplicationTest, CheckVisualEffectChangePostsOnlyOnAChange)
{
    setVersion(10, 11);
    m_platform->systemInfo().setHasVisualEffectView(true);
    // The first check moves the cached appearance to VibrantLight and posts once; a repeat finds
    // no change and posts nothing.
    m_app->initialization();
    m_app->checkVisualEffectChange();
    EXPECT_EQ(m_appearanceNotifications, 1);
    EXPECT_EQ(m_app->currentAppearance(), NJApplication::kAppearanceNameVibrantLight);
    m_app->checkVisualEffectChange();
    EXPECT_EQ(m_appearanceNotifications, 1);
    // The theme change posts through the themeChanged path (2); the next check then sees
    // VibrantDark differ from the cached name and posts again (3).
    m_platform->themePreference().setDark(true);
    EXPECT_EQ(m_appearanceNotifications, 2);
    m_app->checkVisualEffectChange();
    EXPECT_EQ(m_appearanceNotifications, 3);
    EXPECT_EQ(m_app->currentAppearance(), NJApplication::kAppearanceNameVibrantDark);
}

TEST_F(NJApplicationTest, ScreenQueriesKeepTheirOwnEdgeRules)
{
    // Two 100x50 screens side by side; the two queries disagree on which horizontal edge belongs
    // to a screen.
    setScreens({QRectF(0, 0, 100, 50), QRectF(100, 0, 100, 50)});
    // Bottom edge: in for screenAtPoint, out for the mouse test.
    EXPECT_TRUE(m_app->screenAtPoint({10, 0}));
    EXPECT_FALSE(m_app->getScreenFromMousePoint({10, 0}));
    // Top edge: the other way round.
    EXPECT_FALSE(m_app->screenAtPoint({10, 50}));
    EXPECT_TRUE(m_app->getScreenFromMousePoint({10, 50}));
    // The right edge belongs to the next screen for both.
    EXPECT_EQ(m_app->screenAtPoint({100, 10})->frame.x(), 100);
    EXPECT_EQ(m_app->getScreenFromMousePoint({100, 10})->frame.x(), 100);
    // x 200 is past the second screen's right edge, so no screen holds it.
    EXPECT_FALSE(m_app->screenAtPoint({200, 10}));
}

TEST_F(NJApplicationTest, FirstScreenInOrderWins)
{
    // The screens overlap and (60,60) lies in both; each query returns the first screen in list
    // order.
    setScreens({QRectF(0, 0, 100, 100), QRectF(50, 50, 100, 100)});
    EXPECT_EQ(m_app->screenAtPoint({60, 60})->frame.x(), 0);
    EXPECT_EQ(m_app->getScreenFromMousePoint({60, 60})->frame.x(), 0);
}

TEST_F(NJApplicationTest, MouseScreenFollowsThePointer)
{
    // The cursor at (-10,30) lies inside the second screen, which spans x -80 to 0 and y 20 to 80.
    setScreens({QRectF(0, 0, 100, 100), QRectF(-80, 20, 80, 60)});
    m_platform->cursor().setLocation({-10, 30});
    ASSERT_TRUE(m_app->getMouseScreen());
    EXPECT_EQ(m_app->getMouseScreen()->frame.x(), -80);
}

TEST_F(NJApplicationTest, TotalScreenSizeHoldsCorners)
{
    setScreens({QRectF(0, 0, 100, 50), QRectF(-80, 20, 80, 60)});
    // minX -80 comes from the second screen, maxX 99 is 0 + 100 - 1, so the right edge is
    // exclusive, while maxY 80 is 20 + 60 with no minus one.
    const auto corners = m_app->getTotalScreenSize();
    EXPECT_EQ(corners.minX, -80);
    EXPECT_EQ(corners.minY, 0);
    EXPECT_EQ(corners.maxX, 99);
    EXPECT_EQ(corners.maxY, 80);
    // A lone screen at (10,10) still reports 0,0 as its minimum corner.
    setScreens({QRectF(10, 10, 100, 50)});
    EXPECT_EQ(m_app->getTotalScreenSize().minX, 0);
    EXPECT_EQ(m_app->getTotalScreenSize().minY, 0);
}

TEST_F(NJApplicationTest, PointInScreensIsInclusiveOfTheBoundingBox)
{
    // For this one screen the box runs x 0..99 and y 0..50, and a point must also be held by a
    // screen under the mouse-point edge rule.
    setScreens({QRectF(0, 0, 100, 50)});
    EXPECT_TRUE(m_app->isMousePointinScreens({99, 50}));
    EXPECT_TRUE(m_app->isMousePointinScreens({0, 1}));
    // No screen holds it by the mouse test.
    EXPECT_FALSE(m_app->isMousePointinScreens({0, 0}));
    EXPECT_FALSE(m_app->isMousePointinScreens({100, 10}));
    EXPECT_FALSE(m_app->isMousePointinScreens({50, 51}));
}

TEST_F(NJApplicationTest, CheckMousePointClampsOntoOneScreen)
{
    setScreens({QRectF(0, 0, 100, 50), QRectF(100, 0, 100, 50)});
    m_platform->cursor().setLocation({150, 25});
    // A point already on a screen comes back unchanged.
    EXPECT_EQ(m_app->checkMousePointinScreens({20, 30}), QPointF(20, 30));
    // Off every screen: the mouse's screen clamps it.
    EXPECT_EQ(m_app->checkMousePointinScreens({500, 80}), QPointF(199, 50));
    // Clamped into the cursor's screen, which under the mouse-point rule spans x 100..199 and y
    // 1..50: (500,80) becomes (199,50) and (150,-10) becomes (150,1).
    EXPECT_EQ(m_app->checkMousePointinScreens({150, -10}), QPointF(150, 1));
    m_platform->cursor().setLocation({-500, -500});
    // With the cursor off every screen the point comes back as (0,1).
    EXPECT_EQ(m_app->checkMousePointinScreens({500, 80}), QPointF(0, 1));
}

TEST_F(NJApplicationTest, ZeroWidthScreenFallsBackToTheMouseScreen)
{
    // The first screen has zero width and holds no point; the cursor is on the second, so x is
    // clamped to 99 and y 25 is kept.
    setScreens({QRectF(0, 0, 0, 50), QRectF(0, 0, 100, 50)});
    m_platform->cursor().setLocation({50, 25});
    EXPECT_EQ(m_app->checkMousePointinScreens({500, 25}), QPointF(99, 25));
}

TEST_F(NJApplicationTest, ForceCursorHideStopsAfterTenPasses)
{
    // The fake cursor stays visible, so each hide pass fails; the retries stop after 10 calls.
    m_platform->cursor().setRefusesToHide(true);
    m_app->forceCursorHide();
    EXPECT_EQ(m_platform->cursor().hideCount(), 10);
}

TEST_F(NJApplicationTest, ForceCursorHideAndShowStopOnceTheyTakeEffect)
{
    // Each force call stops once the cursor reaches the wanted state, and a second call with the
    // state already reached makes no platform call.
    m_app->forceCursorHide();
    EXPECT_EQ(m_platform->cursor().hideCount(), 1);
    EXPECT_FALSE(m_platform->cursor().isVisible());
    m_app->forceCursorHide();
    EXPECT_EQ(m_platform->cursor().hideCount(), 1);
    m_app->forceCursorShow();
    EXPECT_EQ(m_platform->cursor().showCount(), 1);
    EXPECT_TRUE(m_platform->cursor().isVisible());
    m_app->forceCursorShow();
    EXPECT_EQ(m_platform->cursor().showCount(), 1);
}

TEST_F(NJApplicationTest, ForceCursorShowStopsAfterTenPasses)
{
    m_app->forceCursorHide();
    // Mirrors the hide case: a cursor that refuses to show is asked 10 times.
    m_platform->cursor().setRefusesToShow(true);
    m_app->forceCursorShow();
    EXPECT_EQ(m_platform->cursor().showCount(), 10);
}

TEST_F(NJApplicationTest, ShowIsIgnoredUntilTheFirstHide)
{
    m_platform->cursor().setVisible(false);
    // showGCursor does nothing until hideGCursor has been called once.
    m_app->showGCursor();
    EXPECT_EQ(m_platform->cursor().showCount(), 0);
    m_app->hideGCursor();
    m_app->showGCursor();
    m_app->showGCursor();
    // After that first hide, each show reaches the platform, even two in a row, giving a count of
    // 2.
    EXPECT_EQ(m_platform->cursor().showCount(), 2);
}

TEST_F(NJApplicationTest, OwnerLookupReadsTheWindowListOncePerSecond)
{
    m_platform->windowList().setWindows({{7, "Editor", QRectF(0, 0, 10, 10)}});
    // The first lookup reads the window list; a lookup 0.9 s later uses the cache, and one 1.1 s
    // after the first read reads the list again.
    EXPECT_EQ(m_app->getApplicationNameForWndNum(7), "Editor");
    m_scheduler.advance(0.9);
    EXPECT_EQ(m_app->getApplicationNameForWndNum(7), "Editor");
    EXPECT_EQ(m_platform->windowList().readCount(), 1);
    m_scheduler.advance(0.2);
    EXPECT_EQ(m_app->getApplicationNameForWndNum(7), "Editor");
    EXPECT_EQ(m_platform->windowList().readCount(), 2);
}

TEST_F(NJApplicationTest, OwnerLookupRefreshesOnceOnAMiss)
{
    m_platform->windowList().setWindows({{7, "Editor", QRectF()}});
    EXPECT_EQ(m_app->getApplicationNameForWndNum(7), "Editor");
    m_platform->windowList().setWindows({{7, "Editor", QRectF()}, {9, "Viewer", QRectF()}});
    // A miss on window 9 forces one refresh even within the second, which finds it.
    EXPECT_EQ(m_app->getApplicationNameForWndNum(9), "Viewer");
    EXPECT_EQ(m_platform->windowList().readCount(), 2);
    // Window 11 is absent even after a refresh: the lookup returns empty after exactly one more
    // read, with no further retries.
    EXPECT_FALSE(m_app->getApplicationNameForWndNum(11));
    EXPECT_EQ(m_platform->windowList().readCount(), 3);
}

TEST_F(NJApplicationTest, LastMatchingWindowWins)
{
    // Two entries share number 7, and the later one wins the owner name.
    m_platform->windowList().setWindows({{7, "First", QRectF()}, {7, "Second", QRectF()}});
    m_app->updateCurrentWindows();
    EXPECT_EQ(m_app->windowOwnerForNum(7), "Second");
}

TEST_F(NJApplicationTest, ModifierTapFeedsTheControllerUnlessTheLoupeIsKey)
{
    m_app->enableFlagSwitchListening();
    auto* tap = m_platform->eventTaps().modifierTap();
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->isEnabled());
    // Shift reaches the delegate; Option is dropped because the delegate's window is key, and
    // Command because listening was disabled.
    tap->send({modifierflags::kShift});
    m_delegate.m_windowKey = true;
    tap->send({modifierflags::kOption});
    m_delegate.m_windowKey = false;
    m_app->disableFlagSwitchListening();
    tap->send({modifierflags::kCommand});
    EXPECT_EQ(m_delegate.m_flags, std::vector<unsigned long>({modifierflags::kShift}));

    // Enabling again reuses the one tap.
    m_app->enableFlagSwitchListening();
    // Disabling only turns the tap off: enabling again turns the same tap back on instead of
    // creating a second.
    EXPECT_EQ(m_platform->eventTaps().createdCount(), 1);
    EXPECT_TRUE(tap->isEnabled());
}

TEST_F(NJApplicationTest, RefusedTapsMakeListeningDoNothing)
{
    // With the platform refusing taps, enabling and disabling both kinds of listening create no
    // tap and do nothing else.
    m_platform->eventTaps().setRefusesTaps(true);
    m_app->enableFlagSwitchListening();
    m_app->enableGestureListening();
    m_app->disableFlagSwitchListening();
    m_app->disableGestureListening();
    EXPECT_EQ(m_platform->eventTaps().createdCount(), 0);
}

TEST_F(NJApplicationTest, GestureTapDispatchesToTheZoomView)
{
    m_app->enableGestureListening();
    auto* tap = m_platform->eventTaps().gestureTap();
    ASSERT_NE(tap, nullptr);
    auto& calls = m_delegate.m_responder.m_calls;

    // A zero magnification while no gesture is active goes straight to magnify.
    tap->send({GestureEvent::Magnify, 0, 0});
    EXPECT_EQ(calls, std::vector<std::string>({"magnify"}));
    calls.clear();
    // A nonzero value while inactive opens a gesture (begin, magnify), a further one only
    // magnifies, and zero while active closes it (end) before magnifying.
    tap->send({GestureEvent::Magnify, 0.2, 0});
    tap->send({GestureEvent::Magnify, 0.1, 0});
    tap->send({GestureEvent::Magnify, 0, 0});
    EXPECT_EQ(calls, std::vector<std::string>({"begin", "magnify", "magnify", "end", "magnify"}));
    calls.clear();
    // Rotate, begin and end pass straight through, and the event with type value 29 produces no
    // call.
    tap->send({GestureEvent::Rotate, 0, 15});
    tap->send({GestureEvent::BeginGesture, 0, 0});
    tap->send({GestureEvent::EndGesture, 0, 0});
    tap->send({29, 0, 0});
    EXPECT_EQ(calls, std::vector<std::string>({"rotate", "begin", "end"}));

    m_app->disableGestureListening();
    // After disabling, a sent event no longer reaches the responder.
    tap->send({GestureEvent::Rotate, 0, 15});
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(NJApplicationTest, FrontApplicationSwitchReachesTheController)
{
    // A switch before registration is not reported; after it, each switch calls frontAppSwitched
    // and the bundle identifier shows the new front app.
    m_platform->activeApplication().switchTo("Editor");
    EXPECT_EQ(m_delegate.m_switches, 0);
    m_app->registerTaskSwitchNotification();
    m_platform->activeApplication().switchTo("Viewer");
    EXPECT_EQ(m_delegate.m_switches, 1);
    EXPECT_EQ(m_app->activeApplicationBundleIdentifier(), "Viewer");
}

TEST_F(NJApplicationTest, ModifierKeyEventsPostNowAndOnceWhenIdle)
{
    int now = 0;
    int queued = 0;
    unsigned long flags = 0;
    auto& center = NotificationCenter::defaultCenter();
    const auto nowToken = center.addObserver(NJApplication::kFlagsChangedNotification,
                                             [&](const NotificationCenter::Notification& n) {
                                                 ++now;
                                                 flags = static_cast<unsigned long>(
                                                     n.userInfo.valueForKey(NJApplication::kModifierFlagsKey).integerValue());
                                             });
    const auto queuedToken = center.addObserver(NJApplication::kFlagsChangedQueuedNotification,
                                                [&](const NotificationCenter::Notification&) { ++queued; });
    QWindow window;
    // Key events carry the modifiers held before them, as X11 reports them.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
    QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier);
    // Shift posts at once with Shift; the letter is no modifier and posts nothing; Control posts
    // the held Shift combined with Control, so 2 immediate posts.
    QCoreApplication::sendEvent(&window, &shift);
    QCoreApplication::sendEvent(&window, &letter);
    QCoreApplication::sendEvent(&window, &control);
    EXPECT_EQ(now, 2);
    EXPECT_EQ(flags, modifierflags::kShift | modifierflags::kControl);
    EXPECT_EQ(queued, 0);
    // The queued notification waits for the scheduler's pending work and is posted once for the
    // two changes.
    m_scheduler.runPending();
    EXPECT_EQ(queued, 1);
    center.removeObserver(nowToken);
    center.removeObserver(queuedToken);
}

TEST_F(NJApplicationTest, TheMenuKeyHeldReportsTheFunctionFlagAndItsRepeatsAreIgnored)
{
    std::vector<unsigned long> posted;
    auto& center = NotificationCenter::defaultCenter();
    const auto token = center.addObserver(NJApplication::kFlagsChangedNotification,
                                          [&](const NotificationCenter::Notification& n) {
                                              posted.push_back(static_cast<unsigned long>(
                                                  n.userInfo.valueForKey(NJApplication::kModifierFlagsKey).integerValue()));
                                          });
    QWindow window;
    QKeyEvent menu(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier, QString(), true);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QKeyEvent menuUp(QEvent::KeyRelease, Qt::Key_Menu, Qt::ShiftModifier);
    // The Menu key sets the Function flag and its auto-repeat posts nothing; Shift adds to it, and
    // releasing Menu with Shift held leaves only Shift.
    for (QKeyEvent* event : {&menu, &repeat, &shift, &menuUp})
        QCoreApplication::sendEvent(&window, event);
    EXPECT_EQ(posted, std::vector<unsigned long>({modifierflags::kFunction,
                                                  modifierflags::kFunction | modifierflags::kShift,
                                                  modifierflags::kShift}));
    center.removeObserver(token);
}

TEST_F(NJApplicationTest, LoginItemFailuresAreOnlyLogged)
{
    // With working login items, adding and removing are reflected by isAppLoginItem.
    m_app->addAppAsLoginItem();
    EXPECT_TRUE(m_app->isAppLoginItem());
    m_app->deleteAppFromLoginItem();
    EXPECT_FALSE(m_app->isAppLoginItem());

    m_platform->loginItems().setFails(true);
    logging::Capture capture;
    // With the fake failing, both calls return normally and each leaves one warning line in the
    // captured log.
    m_app->addAppAsLoginItem();
    m_app->deleteAppFromLoginItem();
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>({"Warning: Setting login item failed", "Warning: Remove login item failed"}));
}

TEST_F(NJApplicationTest, PasteIsOneControlVKeystroke)
{
    // One synthesized keystroke: key code 9 with the Control flag.
    m_app->sendPasteEvent();
    ASSERT_EQ(m_platform->inputSynthesizer().keyStrokes().size(), 1u);
    EXPECT_EQ(m_platform->inputSynthesizer().keyStrokes()[0], std::make_pair(9, modifierflags::kControl));
}

TEST_F(NJApplicationTest, SharedApplicationIsTheInstance)
{
    // The fixture's application is the one sharedApplication returns.
    EXPECT_EQ(NJApplication::sharedApplication(), m_app.get());
}

} // namespace
