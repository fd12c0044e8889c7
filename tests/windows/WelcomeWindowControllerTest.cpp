/*
 * Tests drive a WelcomeWindowController built from the fixture's stored settings, a close callback
 * that counts closes, and a movie factory that makes a FakeMoviePlayer and remembers the last one
 * made. Tests move forward by pressing next until the wanted slide shows, then advance the fake
 * scheduler so the transition finishes. They check the window's clipped shape and painted
 * background with and without a compositor, captions and buttons per step, keys and focus, the
 * movie's lifetime and playback, theme restyling, and the settings the controls write. TearDown
 * destroys the controller before clearing the alert presenter and the base fixture.
 */
#include "windows/WelcomeWindowController.h"
#include "windows/WelcomeTourWindow.h"

#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsStore.h"
#include "tests/uikit/FakeApplicationTest.h"
#include "uikit/shortcuts/NJShortcutView.h"
#include "uikit/slideshow/WNJSliderView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QTest>

namespace {

// Passed together as NJShortcut(kKeyX, kCommand) to the recorders; the tests only compare what
// gets stored.
constexpr unsigned short kKeyX = 7;
constexpr unsigned long kCommand = 0x100000;

// A movie that plays nothing and answers what the test tells it.
class FakeMoviePlayer final : public MoviePlayer {
public:
    // Counts itself into the fixture's counter and out again on destruction, so the counter holds
    // the number of players not yet destroyed; the counter must outlive every player.
    FakeMoviePlayer(Status status, int& alive)
        : m_status(status)
        , m_alive(alive)
    {
        ++m_alive;
    }
    ~FakeMoviePlayer() override { --m_alive; }

    // Null once whoever holds the widget has deleted it, since QPointer clears itself.
    QWidget* videoView() const override { return m_view.get(); }
    Status status() const override { return m_status; }
    bool isPlaying() const override { return m_playing; }
    bool hasError() const override { return m_status == Status::Failed; }
    // Counts each call so a test can see a restart, not just the playing flag.
    void play() override
    {
        m_playing = true;
        ++plays;
    }
    void pause() override { m_playing = false; }
    // Position starts at 500 so a test can tell whether the controller rewound.
    void seekToStart() override { position = 0; }
    void setOnStatusChange(StatusChange change) override { m_onStatusChange = std::move(change); }
    void setOnReachedEnd(Block block) override { m_onReachedEnd = std::move(block); }

    // Stores the status before calling back, so the controller sees it through status() inside the
    // callback; relies on the controller having registered a callback first.
    void answer(Status status)
    {
        m_status = status;
        m_onStatusChange(status);
    }
    // Jumps to 1000 before firing, so a rewind done by the controller shows as position 0.
    void reachEnd()
    {
        position = 1000;
        m_onReachedEnd();
    }

    int plays = 0;
    int position = 500;

private:
    // Released to the layout that shows it.
    QPointer<QWidget> m_view {new QWidget};
    Status m_status;
    int& m_alive;
    bool m_playing = false;
    StatusChange m_onStatusChange;
    Block m_onReachedEnd;
};

class WelcomeWindowControllerTest : public FakeApplicationTest {
protected:
    void SetUp() override
    {
        FakeApplicationTest::SetUp();
        NJShortcutView::setAlertPresenter([](const QString&, const QString&) {});
    }
    void TearDown() override
    {
        // Destroying the controller first releases the player and the shortcut views while the
        // presenter and the base fixture still exist.
        m_controller.reset();
        NJShortcutView::setAlertPresenter(nullptr);
        FakeApplicationTest::TearDown();
    }

    // The movie answers at once when it is made, or when the test tells it.
    void makeTour(MoviePlayer::Status movieStatus = MoviePlayer::Status::Unknown)
    {
        // The factory runs only when the controller asks for a movie; m_player is a raw pointer
        // into a player the controller owns and is stale once the controller is reset.
        m_controller = std::make_unique<WelcomeWindowController>(
            m_defaults, [this] { ++m_closes; },
            [this, movieStatus] {
                auto player = std::make_unique<FakeMoviePlayer>(movieStatus, m_livePlayers);
                m_player = player.get();
                ++m_playersMade;
                return player;
            });
    }
    // Shows the tour with a movie that can play, as a user would see it.
    void showReadyTour()
    {
        makeTour(MoviePlayer::Status::ReadyToPlay);
        m_controller->show();
    }
    void goToStep(std::size_t index)
    {
        // Only moves forward: an index at or below the shown one just advances the scheduler by
        // 1.0.
        while (m_controller->containerView()->indexOfDisplayedSlide() < index)
            m_controller->buttonNextPressed();
        m_scheduler.advance(1.0);
    }
    QString caption() const { return m_controller->window()->windowCaption()->text(); }
    void showDarkTour()
    {
        // Set and announced before showing, so the window opens in the dark theme.
        m_defaults.setObject(settingskeys::kUserInterface.name, Value(std::string_view("dark")));
        m_app->themeChanged();
        showReadyTour();
    }
    // The window's area its clipped content shows in.
    QRegion shownRegion() const
    {
        const QWidget* window = m_controller->window();
        // Takes the first child that is as large as the window and has a mask, mapped into window
        // coordinates; an empty region means no such child.
        for (const QWidget* child : window->findChildren<QWidget*>()) {
            if (!child->mask().isEmpty() && child->size() == window->size())
                return child->mask().translated(child->mapTo(window, QPoint()));
        }
        return {};
    }

    std::unique_ptr<WelcomeWindowController> m_controller;
    FakeMoviePlayer* m_player = nullptr;
    int m_playersMade = 0;
    int m_livePlayers = 0;
    int m_closes = 0;
};

// With no compositor the window's own mask is its shape, so every full-size clipped child must
// cover all of it, and at least one such child must exist.
TEST_F(WelcomeWindowControllerTest, WithoutACompositorTheContentCoversEveryPixelOfTheShape)
{
    showReadyTour();
    const QWidget* window = m_controller->window();
    ASSERT_FALSE(window->mask().isEmpty());
    // A pixel of the shape left to the window's own ground would show its title band.
    int clipped = 0;
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (child->mask().isEmpty() || child->size() != window->size())
            continue;
        ++clipped;
        // Whatever of the window mask no child mask covers; its corner is printed when not empty.
        const QRegion bare = window->mask().subtracted(child->mask().translated(child->mapTo(window, QPoint())));
        EXPECT_TRUE(bare.isEmpty()) << bare.boundingRect().x() << "," << bare.boundingRect().y();
    }
    EXPECT_GT(clipped, 0);
}

TEST_F(WelcomeWindowControllerTest, TheBackgroundShowsNowhereBesideTheClippedContent)
{
    showDarkTour();
    WelcomeTourWindow* window = m_controller->window();
    const QRegion shown = shownRegion();
    ASSERT_FALSE(shown.isEmpty());
    // Painted as a compositor shows it, on the panel below the window.
    QImage ground(window->size(), QImage::Format_ARGB32_Premultiplied);
    ground.fill(Qt::transparent);
    QPainter painter(&ground);
    // Paints only the background into a transparent image; any pixel it touches outside the
    // content's clip counts as bare.
    window->fillWindowBackground(painter, QRectF(ground.rect()));
    painter.end();
    int bare = 0;
    for (int y = 0; y < ground.height(); ++y) {
        for (int x = 0; x < ground.width(); ++x)
            bare += qAlpha(ground.pixel(x, y)) > 0 && !shown.contains(QPoint(x, y));
    }
    EXPECT_EQ(bare, 0);
}

TEST_F(WelcomeWindowControllerTest, UnderACompositorNothingBehindTheDarkTourReadsThroughIt)
{
    // With a compositor running the background is the shadow panel below a translucent window.
    m_platform->compositor().setRunning(true);
    showDarkTour();
    WelcomeTourWindow* window = m_controller->window();
    // The ground its shadow panel paints below it, inside the rounded corners.
    QImage ground(window->size(), QImage::Format_ARGB32_Premultiplied);
    ground.fill(Qt::transparent);
    QPainter painter(&ground);
    window->fillWindowBackground(painter, QRectF(ground.rect()));
    painter.end();
    const int corner = static_cast<int>(WelcomeTourWindow::kCornerRadius) + 1;
    // Insets by the corner radius plus one pixel so antialiased rounded corners are left out;
    // every pixel inside must be fully opaque.
    const QRect inside = ground.rect().adjusted(corner, corner, -corner, -corner);
    int seeThrough = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            seeThrough += qAlpha(ground.pixel(x, y)) < 255;
    }
    EXPECT_EQ(seeThrough, 0);
}

TEST_F(WelcomeWindowControllerTest, EachStepShowsItsCaptionAndButtons)
{
    showReadyTour();
    const QStringList captions {"Welcome", "Workflow", "Hi-Precision Mode", "Theme", "Shortcuts"};
    // Close shows only on the first step, Previous on every other one, and Next reads Finish only
    // on the last of the five.
    for (std::size_t step = 0; step < 5; ++step) {
        goToStep(step);
        SCOPED_TRACE(step);
        EXPECT_EQ(caption(), QString::fromUtf8("Vendrel \u2013 ") + captions[int(step)]);
        EXPECT_EQ(m_controller->buttonClose()->isVisible(), step == 0);
        EXPECT_EQ(m_controller->buttonPrevious()->isVisible(), step != 0);
        EXPECT_EQ(m_controller->buttonNext()->text(), step == 4 ? "Finish" : "Next step");
    }
    // Checked without advancing the scheduler: the index and caption already follow the press.
    m_controller->buttonPreviousPressed();
    EXPECT_EQ(m_controller->containerView()->indexOfDisplayedSlide(), 3u);
    EXPECT_EQ(caption(), QString::fromUtf8("Vendrel \u2013 Theme"));
}

TEST_F(WelcomeWindowControllerTest, FinishOnTheLastStepClosesOnceAndStoresThatTheTourWasSeen)
{
    showReadyTour();
    goToStep(4);
    // Not stored before finishing, so the later checks prove the click wrote it.
    EXPECT_FALSE(m_defaults.isStored(settingskeys::kShowWelcomeMessage.name));
    QTest::mouseClick(m_controller->buttonNext(), Qt::LeftButton);
    EXPECT_EQ(m_closes, 1);
    EXPECT_FALSE(m_controller->window()->isVisible());
    EXPECT_TRUE(m_defaults.isStored(settingskeys::kShowWelcomeMessage.name));
    EXPECT_FALSE(m_defaults.boolForKey(settingskeys::kShowWelcomeMessage.name, true));
    // A fresh store read from the same file proves the value was saved, not just held in memory.
    UserDefaults reread(m_defaults.filePath());
    EXPECT_FALSE(reread.boolForKey(settingskeys::kShowWelcomeMessage.name, true));
}

TEST_F(WelcomeWindowControllerTest, EscapeAndTheCloseButtonCloseTheTour)
{
    showReadyTour();
    QTest::keyClick(m_controller->window(), Qt::Key_Escape);
    EXPECT_EQ(m_closes, 1);
    // A new controller is needed because the first has closed.
    m_controller.reset();
    showReadyTour();
    QTest::mouseClick(m_controller->buttonClose(), Qt::LeftButton);
    EXPECT_EQ(m_closes, 2);
}

TEST_F(WelcomeWindowControllerTest, ReturnGoesForwardFromAnyControlButAnOpenPopUp)
{
    showReadyTour();
    WelcomeTourWindow* window = m_controller->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The keys start on the way forward, not on Close.
    EXPECT_EQ(window->focusWidget(), m_controller->buttonNext());
    QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    m_scheduler.advance(1.0);
    EXPECT_EQ(m_controller->containerView()->indexOfDisplayedSlide(), 1u);
    EXPECT_EQ(m_closes, 0);

    m_controller->buttonPrevious()->setFocus();
    // Return goes forward even with Previous focused: from 1 to 2.
    QTest::keyClick(m_controller->buttonPrevious(), Qt::Key_Return);
    m_scheduler.advance(1.0);
    EXPECT_EQ(m_controller->containerView()->indexOfDisplayedSlide(), 2u);

    QComboBox* popUp = m_controller->hiPrecisionMode();
    popUp->setFocus();
    // The keypad Enter on a closed pop-up also goes forward, to 3.
    QTest::keyClick(popUp, Qt::Key_Enter, Qt::KeypadModifier);
    m_scheduler.advance(1.0);
    EXPECT_EQ(m_controller->containerView()->indexOfDisplayedSlide(), 3u);

    // Back to step 2, where the pop-up is; Return inside its open list is taken by the list, so
    // the slide stays at 2.
    m_controller->buttonPreviousPressed();
    m_scheduler.advance(1.0);
    popUp->setFocus();
    popUp->showPopup();
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    m_scheduler.advance(1.0);
    EXPECT_EQ(m_controller->containerView()->indexOfDisplayedSlide(), 2u);
}

TEST_F(WelcomeWindowControllerTest, AFocusedButtonShowsARingTheDefaultButtonLacks)
{
    showReadyTour();
    WelcomeTourWindow* window = m_controller->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QColor highlight = window->palette().color(QPalette::Active, QPalette::Highlight);
    // The middle of the left edge, just outside each button.
    const auto besideLeftEdge = [window](const QWidget* button) {
        // Lets the focus change repaint before grabbing; the point sits 2 pixels left of the
        // button, scaled because the grab is in device pixels.
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        const QPoint point = button->mapTo(window, QPoint(-2, button->height() / 2));
        return QColor(shot.pixel(point * shot.devicePixelRatio()));
    };
    m_controller->buttonClose()->setFocus();
    EXPECT_EQ(besideLeftEdge(m_controller->buttonClose()), highlight);
    EXPECT_NE(besideLeftEdge(m_controller->buttonNext()), highlight);
    m_controller->buttonNext()->setFocus();
    EXPECT_NE(besideLeftEdge(m_controller->buttonClose()), highlight);
    EXPECT_EQ(besideLeftEdge(m_controller->buttonNext()), highlight);
}

TEST_F(WelcomeWindowControllerTest, TheOwnerMayEndTheControllerWhileItCloses)
{
    // The close callback destroys the controller while its close() is still running.
    m_controller = std::make_unique<WelcomeWindowController>(m_defaults, [this] { m_controller.reset(); }, [this] {
        return std::make_unique<FakeMoviePlayer>(MoviePlayer::Status::Unknown, m_livePlayers);
    });
    m_controller->show();
    m_controller->close();
    EXPECT_EQ(m_controller, nullptr);
    // Runs any deleteLater the close left behind while the test still runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WelcomeWindowControllerTest, TheCachedPixmapsGoOnceTheTourWindowIsGone)
{
    showReadyTour();
    // The key is expected to be gone after the window and its deferred deletions are gone.
    const QPixmapCache::Key drawn = QPixmapCache::insert(QPixmap(64, 64));
    m_controller->close();
    m_controller.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPixmap found;
    EXPECT_FALSE(QPixmapCache::find(drawn, &found));
}

TEST_F(WelcomeWindowControllerTest, TheTourWaitsForTheMovieAndGoesOnWhenItCannotPlay)
{
    // With the default Unknown status the movie has not answered, so Next waits on the movie step.
    makeTour();
    goToStep(2);
    EXPECT_FALSE(m_controller->buttonNext()->isEnabled());
    m_player->answer(MoviePlayer::Status::Failed);
    EXPECT_TRUE(m_controller->buttonNext()->isEnabled());
    EXPECT_TRUE(m_player->videoView()->isHidden());
    // A failed movie is hidden and a still picture named movieStill shows in its place.
    EXPECT_FALSE(m_controller->movieHiPrecision()->findChild<QLabel*>("movieStill")->isHidden());

    m_controller.reset();
    makeTour();
    goToStep(2);
    m_player->answer(MoviePlayer::Status::ReadyToPlay);
    EXPECT_TRUE(m_controller->buttonNext()->isEnabled());
    EXPECT_FALSE(m_player->videoView()->isHidden());
}

TEST_F(WelcomeWindowControllerTest, AMovieThatNeverAnswersCountsAsFailed)
{
    makeTour();
    goToStep(2);
    // goToStep already advanced 1.0, so the clock stands 0.1 short of kMovieAnswerTimeout here;
    // the next 0.2 passes it by 0.1.
    m_scheduler.advance(WelcomeWindowController::kMovieAnswerTimeout - 1.1);
    EXPECT_FALSE(m_controller->buttonNext()->isEnabled());
    m_scheduler.advance(0.2);
    EXPECT_TRUE(m_controller->buttonNext()->isEnabled());
    EXPECT_TRUE(m_player->videoView()->isHidden());
}

TEST_F(WelcomeWindowControllerTest, TheMovieIsMadeWhenItsStepFirstShowsAndReleasedWhenTheTourCloses)
{
    makeTour();
    m_controller->show();
    goToStep(1);
    // No movie is made before its step, and the steps before it do not wait.
    EXPECT_EQ(m_playersMade, 0);
    EXPECT_TRUE(m_controller->buttonNext()->isEnabled());
    goToStep(2);
    EXPECT_EQ(m_playersMade, 1);
    m_player->answer(MoviePlayer::Status::ReadyToPlay);
    goToStep(3);
    // Returning to step 2 reuses the movie; one player made and one alive until close.
    m_controller->buttonPreviousPressed();
    EXPECT_EQ(m_playersMade, 1);
    EXPECT_EQ(m_livePlayers, 1);
    m_controller->close();
    EXPECT_EQ(m_livePlayers, 0);
}

TEST_F(WelcomeWindowControllerTest, TheMoviePlaysFromItsStartOnlyWhileItsStepShows)
{
    showReadyTour();
    goToStep(1);
    // No player yet: it is made only when step 2 first shows.
    EXPECT_EQ(m_player, nullptr);
    goToStep(2);
    EXPECT_TRUE(m_player->isPlaying());
    // Starts at 500, so 0 proves a rewind before playing.
    EXPECT_EQ(m_player->position, 0);

    // At the end the movie rewinds and keeps playing, so it loops.
    m_player->reachEnd();
    EXPECT_EQ(m_player->position, 0);
    EXPECT_TRUE(m_player->isPlaying());

    // Leaving the step pauses and rewinds, and an end reached while hidden does not restart it.
    m_player->position = 700;
    goToStep(3);
    EXPECT_FALSE(m_player->isPlaying());
    EXPECT_EQ(m_player->position, 0);
    m_player->reachEnd();
    EXPECT_FALSE(m_player->isPlaying());

    // Coming back rewinds and calls play once more.
    const int plays = m_player->plays;
    m_player->position = 300;
    m_controller->buttonPreviousPressed();
    EXPECT_TRUE(m_player->isPlaying());
    EXPECT_EQ(m_player->position, 0);
    EXPECT_EQ(m_player->plays, plays + 1);
}

TEST_F(WelcomeWindowControllerTest, TheThemeSentenceAndPreviewFollowTheTheme)
{
    makeTour();
    EXPECT_EQ(m_controller->themeText()->text(), QString::fromUtf8("We\u2019ve detected you\u2019re using the Light theme."));
    const QImage light = m_controller->imageTheme()->pixmap().toImage();
    m_controller.reset();

    // The sentence follows the platform's preference at construction, and the preview is read
    // after the setting turns dark.
    m_platform->themePreference().setDark(true);
    makeTour();
    EXPECT_EQ(m_controller->themeText()->text(), QString::fromUtf8("We\u2019ve detected you\u2019re using the Dark theme."));
    m_defaults.setObject(settingskeys::kUserInterface.name, Value(std::string_view("dark")));
    const QImage dark = m_controller->imageTheme()->pixmap().toImage();
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    EXPECT_NE(light, dark);
}

TEST_F(WelcomeWindowControllerTest, TheTourKeepsTheThemeItOpenedInUntilItIsShownAgain)
{
    showReadyTour();
    // Samples Next's button colour and one background pixel of a 20 by 60 image at (10, 20).
    const auto shades = [this] {
        QImage ground(20, 60, QImage::Format_ARGB32_Premultiplied);
        ground.fill(Qt::transparent);
        QPainter painter(&ground);
        m_controller->window()->fillWindowBackground(painter, QRectF(ground.rect()));
        return std::pair(m_controller->buttonNext()->palette().color(QPalette::Button), ground.pixelColor(10, 20));
    };
    const auto light = shades();
    m_defaults.setObject(settingskeys::kUserInterface.name, Value(std::string_view("dark")));
    // A theme change while shown leaves the tour as it opened; only hiding and showing again
    // restyles it.
    m_app->themeChanged();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_app->darkMode());
    EXPECT_EQ(shades(), light);

    m_controller->window()->hide();
    m_controller->show();
    QCoreApplication::processEvents();
    const auto dark = shades();
    EXPECT_NE(dark.first, light.first);
    EXPECT_NE(dark.second, light.second);
}

TEST_F(WelcomeWindowControllerTest, AThemeChosenOnItsOwnPageRestylesTheShownTour)
{
    // As the application does, the theme follows the setting.
    const UserDefaults::Token follows = m_defaults.observe(
        settingskeys::kUserInterface.name, [this](const std::string&, const Value&) { m_app->themeChanged(); });
    showReadyTour();
    goToStep(3);
    WelcomeTourWindow* window = m_controller->window();
    const auto band = [window] {
        const QLabel* caption = window->windowCaption();
        const QImage shot = window->grab().toImage();
        return std::pair(qGray(caption->palette().color(QPalette::WindowText).rgb()),
                         qGray(shot.pixel(caption->mapTo(window, QPoint(2, caption->height() / 2))
                                          * shot.devicePixelRatio())));
    };
    // Checks the caption text is dark first, so the later checks show a change.
    ASSERT_LT(band().first, 128);
    // Index 1 of the theme pop-up is expected to choose the dark theme.
    window->findChild<QComboBox*>(QStringLiteral("themeChoice"))->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_app->darkMode());
    const auto [text, ground] = band();
    EXPECT_GT(text, 128);
    EXPECT_LT(ground, 128);
    m_defaults.removeObserver(follows);
}

TEST_F(WelcomeWindowControllerTest, TheCaptionStandsOnADarkBandInTheDarkTheme)
{
    m_defaults.setObject(settingskeys::kUserInterface.name, Value(std::string_view("dark")));
    m_app->themeChanged();
    showReadyTour();
    QCoreApplication::processEvents();
    WelcomeTourWindow* window = m_controller->window();
    const QImage shot = window->grab().toImage();
    const QLabel* caption = window->windowCaption();
    const QPoint besideText = caption->mapTo(window, QPoint(2, caption->height() / 2));
    // Light text on a dark band: gray levels above and below 128.
    EXPECT_GT(qGray(caption->palette().color(QPalette::WindowText).rgb()), 128);
    EXPECT_LT(qGray(shot.pixel(besideText * shot.devicePixelRatio())), 128);
}

TEST_F(WelcomeWindowControllerTest, TheShortcutsLinkStaysDarkOnItsWhitePageInTheDarkTheme)
{
    m_defaults.setObject(settingskeys::kUserInterface.name, Value(std::string_view("dark")));
    m_app->themeChanged();
    showReadyTour();
    goToStep(4);
    ASSERT_TRUE(m_app->darkMode());
    QLabel* link = m_controller->linkToShortcuts();
    // Drawn over white, so its darkest pixel must stay well below mid-gray.
    QImage shot(link->size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    link->render(&shot, {}, {}, QWidget::DrawChildren);
    int darkest = 255;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            darkest = std::min(darkest, qGray(shot.pixel(x, y)));
    }
    EXPECT_LT(darkest, 110);
}

TEST_F(WelcomeWindowControllerTest, TheRecordersStayLightOnTheirWhitePageInTheDarkTheme)
{
    m_defaults.setObject(settingskeys::kUserInterface.name, Value(std::string_view("dark")));
    m_app->themeChanged();
    showReadyTour();
    goToStep(4);
    ASSERT_TRUE(m_app->darkMode());
    for (NJShortcutView* recorder : {m_controller->shortcutPicker(), m_controller->shortcutOverlay()}) {
        const QImage shot = recorder->grab().toImage();
        // The middle pixel of each recorder must stay light, lightness above 200.
        EXPECT_GT(shot.pixelColor(shot.width() / 2, shot.height() / 2).lightness(), 200);
    }
}

TEST_F(WelcomeWindowControllerTest, TheRecordersWriteTheShortcutKeysOnlyWhileTheTourIsOpen)
{
    showReadyTour();
    // The overlay recorder ignores Enter, so Return still moves the tour forward.
    EXPECT_EQ(m_controller->shortcutPicker()->emptyCaption(), "Click to record shortcut");
    EXPECT_TRUE(m_controller->shortcutOverlay()->ignoresEnter());
    m_controller->shortcutPicker()->setShortcutValue(NJShortcut(kKeyX, kCommand));
    EXPECT_TRUE(m_defaults.isStored(settingskeys::kPickColorShortCut.name));
    const Value stored = m_defaults.objectForKey(settingskeys::kPickColorShortCut.name);

    NJShortcutView* overlay = m_controller->shortcutOverlay();
    // The picker is kept so it can still be reached after close.
    QPointer<NJShortcutView> picker = m_controller->shortcutPicker();
    m_controller->close();
    // After close neither recorder writes: the stored picker value stays and the overlay key stays
    // unset.
    picker->setShortcutValue(std::nullopt);
    overlay->setShortcutValue(NJShortcut(kKeyX, kCommand));
    EXPECT_EQ(m_defaults.objectForKey(settingskeys::kPickColorShortCut.name), stored);
    EXPECT_FALSE(m_defaults.isStored(settingskeys::kColorsAndFormatsShortCut.name));
}

TEST_F(WelcomeWindowControllerTest, ARecordingIsCancelledAndTheNamedRecorderFocused)
{
    showReadyTour();
    goToStep(4);
    // Cancelling returns false when nothing records and true only when it stopped a recording.
    EXPECT_FALSE(m_controller->cancelShortcutRecording());
    m_controller->shortcutOverlay()->setRecording(true);
    EXPECT_TRUE(m_controller->isShortcutRecording());
    EXPECT_TRUE(m_controller->cancelShortcutRecording());
    EXPECT_FALSE(m_controller->isShortcutRecording());

    // Recorders are named "Overlay" and "PickerColor".
    m_controller->focusShortcut("Overlay");
    EXPECT_EQ(m_controller->window()->focusWidget(), m_controller->shortcutOverlay());
    m_controller->focusShortcut("PickerColor");
    EXPECT_EQ(m_controller->window()->focusWidget(), m_controller->shortcutPicker());
}

TEST_F(WelcomeWindowControllerTest, ThePopUpsAndTheCheckBoxEditTheirSettings)
{
    // The pop-up opens at the stored index.
    m_defaults.setObject(settingskeys::kActivateHighPrecisionMode.name, Value::integer(2));
    makeTour();
    EXPECT_EQ(m_controller->hiPrecisionMode()->currentIndex(), 2);
    EXPECT_TRUE(m_controller->checkboxUsageStatistics()->isChecked());
    EXPECT_FALSE(m_controller->checkboxUsageStatistics()->isHidden());

    m_controller->hiPrecisionMode()->setCurrentIndex(1);
    EXPECT_EQ(m_defaults.integerForKey(settingskeys::kActivateHighPrecisionMode.name), 1);
    // The checkbox shows the inverse of kDisableUsageTracking and follows later changes to the
    // setting.
    m_controller->checkboxUsageStatistics()->setChecked(false);
    EXPECT_TRUE(m_defaults.boolForKey(settingskeys::kDisableUsageTracking.name));
    m_defaults.setObject(settingskeys::kDisableUsageTracking.name, Value::boolean(false));
    EXPECT_TRUE(m_controller->checkboxUsageStatistics()->isChecked());
}

TEST_F(WelcomeWindowControllerTest, UsageStatisticsAreOffForANewUser)
{
    // With the bundled defaults a new user starts with statistics off.
    m_defaults.registerDefaults(SettingsStore::readBundleDefaults());
    makeTour();
    EXPECT_FALSE(m_controller->checkboxUsageStatistics()->isChecked());
}

TEST_F(WelcomeWindowControllerTest, TheShortcutsLinkUsesTheFieldsFontAndShowsItsAddress)
{
    makeTour();
    QLabel* link = m_controller->linkToShortcuts();
    EXPECT_EQ(link->toolTip(), WelcomeWindowController::kShortcutsPage);
    EXPECT_TRUE(link->text().contains(QString("<a href=\"%1\"").arg(WelcomeWindowController::kShortcutsPage)));
    EXPECT_TRUE(link->text().contains(">View all keyboard shortcuts</a>"));
    QFont font("Sans");
    font.setPixelSize(13);
    // Wraps the HTML in a span carrying the font's family and pixel size.
    EXPECT_EQ(WelcomeWindowController::stringFromHTML("<b>x</b>", font),
              "<span style=\"font-family:'Sans'; font-size:13px;\"><b>x</b></span>");
}

} // namespace
