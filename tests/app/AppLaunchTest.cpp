/*
 * Tests the application's start-up and shutdown through ControllerFixture. Most tests first store
 * settings for a returning user (or none, for a first run) and launch the controller. They then
 * check the calls recorded by the fake menu, tour, overlay, loupe and platform, as well as the
 * delegate's state. Deferred work is driven by m_scheduler.advance, so a delay can be checked just
 * before and just after it ends. Command-line tests set the global commandline state before
 * calling launchController(true).
 */
#include "ControllerFixture.h"

#include "app/launch/CrashReporter.h"
#include "app/launch/TerminationSignals.h"
#include "app/launch/Updater.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace {

using Launch = ControllerFixture;

// With no stored settings, the status item gets the tour attached instead of the menu (compare the
// returning user below). Automatic update checks are on, but no background check is requested yet.
TEST_F(Launch, FirstRunOpensTheWelcomeTourFromTheStatusItemAndNeverChecksForUpdates)
{
    launchController();
    EXPECT_EQ(AppDelegate::shared(), m_delegate.get());
    EXPECT_EQ(m_menu->calls, (std::vector<std::string>{"initMenulet", "createMenuletItem", "attachWelcome"}));
    EXPECT_EQ(m_welcome.shown, 1);
    // Asked for again, the open tour comes to the front.
    m_delegate->windows().showWelcome();
    EXPECT_EQ(m_welcome.shown, 1);
    // The first showing counted as one activation; the second request only activates the tour
    // again, so `shown` stays 1.
    EXPECT_EQ(m_welcome.activated, 2);
    EXPECT_FALSE(m_overlay->visible);
    EXPECT_TRUE(m_delegate->updater().automaticallyChecksForUpdates());
    EXPECT_FALSE(m_delegate->updater().backgroundCheckRequested());
    EXPECT_EQ(m_delegate->updater().updateCheckInterval(), 43200.0);
    EXPECT_EQ(m_delegate->crashReporter().identifier(), CrashReporter::kIdentifier);
    EXPECT_TRUE(m_delegate->crashReporter().isStarted());
    // The first run wrote its code style; the banner is on until the settings change.
    EXPECT_TRUE(m_settings.stored().contains("codeStyle"));
    EXPECT_TRUE(m_delegate->useNotification());
    ASSERT_NE(m_delegate->formatProcessor(), nullptr);
}

// A run that may log must not write to stderr here. VENDREL_DEBUG is unset around the capture and
// put back before the checks, so a failing check cannot leave it changed.
TEST_F(Launch, ClosingTheTourWithTrackingOffWritesNoLineWithoutDebugging)
{
    launchController();
    // Tracking is switched off in the defaults after launch, so this checks what closeWelcome
    // reads at the time it runs.
    m_defaults->setObject(settingskeys::kDisableUsageTracking.name, Value::boolean(true));
    const char* asked = std::getenv("VENDREL_DEBUG");
    const std::string previous = asked ? asked : "";
    ::unsetenv("VENDREL_DEBUG");
    testing::internal::CaptureStderr();
    m_delegate->closeWelcome();
    const std::string errors = testing::internal::GetCapturedStderr();
    if (asked)
        ::setenv("VENDREL_DEBUG", previous.c_str(), 1);
    EXPECT_FALSE(m_delegate->usageTracking());
    EXPECT_EQ(errors, "");
}

// A returning user with an empty history gets the menu instead of the tour. The overlay is made
// exactly once, shown and centred once, and a background update check is requested.
TEST_F(Launch, AReturningUserWithoutPicksGetsTheMenuAndTheOverlayCentred)
{
    writeReturningUser();
    launchController();
    EXPECT_EQ(m_menu->calls, (std::vector<std::string>{"initMenulet", "createMenuletItem", "attachMenu"}));
    EXPECT_EQ(m_welcome.shown, 0);
    EXPECT_EQ(m_overlaysMade, 1);
    EXPECT_TRUE(m_overlay->visible);
    EXPECT_EQ(m_overlay->centred, 1);
    EXPECT_TRUE(m_delegate->updater().backgroundCheckRequested());
    // Scripts cannot run here: their formats are gone.
    EXPECT_FALSE(m_repository->getExportFormatByName("Script"));
}

TEST_F(Launch, BannersSwitchedOffStayOffFromStartUp)
{
    // The stored false overrides the true that a first run ends with.
    writeReturningUser({{"useNotification", Value::boolean(false)}});
    launchController();
    EXPECT_FALSE(m_delegate->useNotification());
}

TEST_F(Launch, AReturningUserWithPicksSeesNoOverlay)
{
    // A single history colour is enough to stop the overlay from being made at all.
    writeReturningUser({{"HistoryColors", Value(std::vector<Value>{Value("336699FF")})}});
    launchController();
    EXPECT_EQ(m_overlaysMade, 0);
    EXPECT_FALSE(m_overlay->visible);
}

// Readying the picker is deferred. Before the scheduler advances there is no redraw and no
// prepared capture. After 0.5 s the loupe is redrawn and one capture is prepared, yet the window
// is not shown, no capture session runs and nothing is being picked.
TEST_F(Launch, ThePickerIsReadiedHiddenOnceTheStartUpWindowsHaveDrawn)
{
    writeReturningUser({{"HistoryColors", Value(std::vector<Value>{Value("336699FF")})}});
    launchController();
    const auto& calls = m_loupe->calls;
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "redrawAll"), calls.end());
    EXPECT_EQ(m_platform->screenCapture().preparedCount(), 0);

    m_scheduler.advance(0.5);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "redrawAll"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "showWindow"), calls.end());
    EXPECT_EQ(m_platform->screenCapture().preparedCount(), 1);
    EXPECT_FALSE(m_platform->screenCapture().sessionActive());
    EXPECT_FALSE(m_delegate->inPicking());
}

TEST_F(Launch, TheOverlayExistsBeforeTheFirstPickWhenItOpensAfterPicks)
{
    // With openFormatsAfterPick on, the overlay is made at launch but stays hidden. It already
    // holds the one stored history colour.
    writeReturningUser({{"HistoryColors", Value(std::vector<Value>{Value("336699FF")})},
                        {"openFormatsAfterPick", Value::boolean(true)}});
    launchController();
    EXPECT_EQ(m_overlaysMade, 1);
    EXPECT_FALSE(m_overlay->visible);
    EXPECT_EQ(m_overlay->history.size(), 1u);
}

TEST_F(Launch, AStoredCheckForUpdatesWithoutItsMisspelledPartnerTurnsChecksOff)
{
    // Only "checkForUpdates" is stored. The delegate's flag, the updater's automatic checks and
    // the background request all end up off.
    writeReturningUser({{"checkForUpdates", Value::boolean(true)}});
    launchController();
    EXPECT_FALSE(m_delegate->checkForUpdate());
    EXPECT_FALSE(m_delegate->updater().automaticallyChecksForUpdates());
    EXPECT_FALSE(m_delegate->updater().backgroundCheckRequested());
}

TEST_F(Launch, CommandLineAppliesTheOptionsAndOpensThePickerAfterFiftyMilliseconds)
{
    writeReturningUser();
    // The settings bytes taken here are compared at the end: options given on the command line
    // must not be written back to the stored settings.
    const std::string before = m_settings.bytes();
    commandline::setCLIMode(true);
    commandline::setSettings(Dictionary{{"exportFormat", Value("CSS RGB")},
                                        {"magnificationValue", Value::integer(5)},
                                        {"captureValue", Value::integer(30)}});
    launchController(true);
    EXPECT_TRUE(m_menu->calls.empty());
    EXPECT_EQ(m_welcome.shown, 0);
    EXPECT_EQ(m_overlaysMade, 0);
    ASSERT_TRUE(m_delegate->exportFormat());
    EXPECT_EQ(m_delegate->exportFormat()->name(), "CSS RGB");
    EXPECT_EQ(m_loupe->exportFormat->name(), "CSS RGB");
    // A format given on the command line is locked, and the loupe receives the same format, zoom
    // and capture values.
    EXPECT_TRUE(m_delegate->formatLocked());
    EXPECT_EQ(m_loupe->zoom, 5.0);
    EXPECT_EQ(m_loupe->capture, 30.0);

    // The loupe is placed and drawn while the delay runs, and shown only after it.
    const auto& calls = m_loupe->calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "moveLoupeToCurrentMousePosition"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "redrawAll"), calls.end());
    // 49 ms then 1 ms more brackets the 50 ms delay: nothing is picking just before it ends, and
    // picking starts exactly at 50 ms.
    m_scheduler.advance(0.049);
    EXPECT_FALSE(m_delegate->inPicking());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "showWindow"), calls.end());
    m_scheduler.advance(0.001);
    EXPECT_TRUE(m_delegate->inPicking());
    EXPECT_EQ(m_settings.bytes(), before);
}

TEST_F(Launch, ACommandLinePickEndsWithStatusOneWhenTheMachineSleeps)
{
    writeReturningUser();
    commandline::setCLIMode(true);
    launchController(true);
    m_scheduler.advance(0.05);
    ASSERT_TRUE(m_delegate->inPicking());
    // A sleep event during a command-line pick ends the pick, and the process exits with status 1.
    m_platform->powerEvents().sleep();
    EXPECT_FALSE(m_delegate->inPicking());
    EXPECT_EQ(m_exitStatus, 1);
}

TEST_F(Launch, CommandLineWithoutALoupeEndsAtOnceWithStatusOne)
{
    commandline::setCLIMode(true);
    // Uses start() instead of launchController so the loupe can be removed before the launch
    // finishes. Without a loupe the run exits with 1 and prints nothing.
    start(true, hexFormats());
    m_delegate->setLoupe(nullptr);
    m_delegate->applicationDidFinishLaunching();
    EXPECT_EQ(m_exitStatus, 1);
    EXPECT_EQ(m_output.str(), "");
}

TEST_F(Launch, TerminatingEndsThePickerUnfocusedSavesAndTheFirstStatusWins)
{
    writeReturningUser({{"HistoryColors", Value(std::vector<Value>{Value("336699FF")})}});
    launchController();
    m_delegate->showPicker(nullptr);
    // The pure red picked here must be saved first in the history, ahead of the stored 336699FF.
    m_delegate->addColor(Color::sRGB(1, 0, 0));
    m_delegate->terminateApplication();
    EXPECT_FALSE(m_delegate->inPicking());
    EXPECT_EQ(m_exitStatus, 0);
    const Dictionary stored = m_settings.stored();
    const auto history = stored.get("HistoryColors").array();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->front(), Value("FF0000FF"));
    // A second termination with another status leaves the first status, 0, in place.
    m_delegate->terminate(1);
    EXPECT_EQ(m_delegate->terminationStatus(), 0);
}

TEST_F(Launch, AHangUpEndsTheProgramLikeTermAndInterrupt)
{
    int requests = 0;
    // Each of the three signals must produce one request. qWait processes events for 20 ms after
    // each raise before the count is checked.
    const TerminationSignals termination([&requests] { ++requests; });
    // A closed terminal hangs up on a program started from it.
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        std::raise(signal);
        QTest::qWait(20);
    }
    EXPECT_EQ(requests, 3);
}

TEST_F(Launch, ClosingTheActiveWindowWithPreferencesAndOverlayOpenHidesOnlyTheOverlay)
{
    writeReturningUser();
    launchController();
    // With both the preferences and the overlay open, the first close hides only the overlay and
    // the second closes the preferences.
    m_delegate->windows().showPreferences();
    m_delegate->setInPreferences(true);
    m_delegate->showOverlay(nullptr);
    ASSERT_TRUE(m_overlay->visible);
    m_delegate->closeActiveWindow();
    EXPECT_FALSE(m_overlay->visible);
    EXPECT_TRUE(m_preferences->visible);
    m_delegate->closeActiveWindow();
    EXPECT_FALSE(m_preferences->visible);
}

TEST_F(Launch, SuperWInAWindowOfTheProgramClosesTheActiveWindow)
{
    writeReturningUser();
    launchController();
    ASSERT_TRUE(m_overlay->visible);
    QWidget window;
    window.show();
    window.activateWindow();
    // Shift+Meta+W and Ctrl+W leave the overlay open; only plain Meta+W closes the active window.
    QTest::keyClick(&window, Qt::Key_W, Qt::MetaModifier | Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(m_overlay->visible);
    QTest::keyClick(&window, Qt::Key_W, Qt::MetaModifier);
    EXPECT_FALSE(m_overlay->visible);

    // The about window with the keyboard closes alone.
    m_delegate->showOverlay(nullptr);
    m_delegate->windows().showAbout();
    // With the about window shown, Meta+W takes away its key status and leaves the overlay
    // visible.
    QTest::keyClick(&window, Qt::Key_W, Qt::MetaModifier);
    EXPECT_FALSE(m_about.key);
    EXPECT_TRUE(m_overlay->visible);
    m_delegate->windows().showWelcome();
    // With the tour shown, Meta+W closes the tour once, and the overlay ends up hidden.
    QTest::keyClick(&window, Qt::Key_W, Qt::MetaModifier);
    EXPECT_EQ(m_welcome.closed, 1);
    EXPECT_FALSE(m_overlay->visible);
}

TEST_F(Launch, AChangeOfScreensCentresTheVisibleOverlayAgain)
{
    writeReturningUser();
    launchController();
    // The delegate is set on the app so that screen signals reach it, and reset to null at the end
    // so the app does not keep the fixture's delegate.
    m_app->setDelegate(m_delegate.get());
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(m_overlay->visible);
    const int centred = m_overlay->centred;
    emit screen->geometryChanged(QRect(0, 0, 1280, 1024));
    emit screen->availableGeometryChanged(QRect(0, 24, 1280, 1000));
    // While the overlay is visible, each of the two geometry signals centres it once. After
    // hideOverlay, a change of screens no longer centres it.
    EXPECT_EQ(m_overlay->centred, centred + 2);
    m_delegate->hideOverlay();
    emit screen->geometryChanged(QRect(0, 0, 1920, 1080));
    EXPECT_EQ(m_overlay->centred, centred + 2);
    m_app->setDelegate(nullptr);
}

} // namespace
