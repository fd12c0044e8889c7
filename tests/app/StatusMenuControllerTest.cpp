/*
 * Tests StatusMenuController on top of ControllerFixture. Each test writes a returning user's
 * settings, launches the controller, and builds a StatusMenuController on the fixture's delegate.
 * It then calls initMenulet, then updateMenulet, whose flag chooses between the history and
 * favourite groups. The tests check which entries show and how swatches, group titles and the
 * status icon are drawn, using rendered pixels. They also check the clipboard export, where the
 * popup sits as it resizes, hotkeys while the menu is open, and shortcut clashes in a recorder.
 */
#include "ControllerFixture.h"

#include "app/statusmenu/AppIcons.h"
#include "app/statusmenu/StatusMenuController.h"
#include "app/statusmenu/StatusMenuWidget.h"
#include "foundation/Bundle.h"
#include "platform/ModifierFlags.h"
#include "uikit/application/ThemeColors.h"
#include "uikit/shortcuts/KeyShortcut.h"
#include "uikit/shortcuts/NJShortcutView.h"
#include "tests/foundation/TemporaryFolder.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// Builds the array form stored under HistoryColors and FavoriteColors from hex strings.
Value hexList(std::vector<std::string> entries)
{
    std::vector<Value> values;
    for (auto& entry : entries)
        values.emplace_back(entry);
    return Value(std::move(values));
}

class StatusMenuControllerTest : public ControllerFixture {
protected:
    double historyTitleContrast(const char* theme);
    // Three history colours, one favourite, and recentMenuItems capping how many entries show.
    // Settings are written before the launch, and initMenulet runs before any updateMenulet.
    void launchMenu(long long recentMenuItems)
    {
        writeReturningUser({{"HistoryColors", hexList({"336699FF", "FF0000FF", "00FF0080"})},
                            {"FavoriteColors", hexList({"0000FFFF"})},
                            {"recentMenuItems", Value::integer(recentMenuItems)}});
        launchController();
        m_controller = std::make_unique<StatusMenuController>(*m_delegate);
        m_controller->initMenulet();
    }
    // The controller was built on *m_delegate, so it goes before the fixture's own teardown.
    void TearDown() override
    {
        m_controller.reset();
        ControllerFixture::TearDown();
    }
    // Hidden entries are dropped. The texts of visible ones keep their menu order.
    static std::vector<std::string> visibleTitles(const std::vector<QAction*>& entries)
    {
        std::vector<std::string> titles;
        for (const QAction* entry : entries) {
            if (entry->isVisible())
                titles.push_back(entry->text().toStdString());
        }
        return titles;
    }

    std::unique_ptr<StatusMenuController> m_controller;
};

TEST_F(StatusMenuControllerTest, TheColourEntriesFollowTheirSettingAndOptionSwapsTheGroups)
{
    launchMenu(2);
    // Twenty entries exist whatever recentMenuItems says; the setting only decides how many are
    // shown.
    ASSERT_EQ(m_controller->historyMenuEntries().size(), 20u);
    EXPECT_EQ(m_controller->historyMenuEntries().back()->data().toInt(), 20);
    EXPECT_EQ(m_controller->historyMenuEntries().front()->text(), "Entry");

    m_controller->updateMenulet(false);
    // With recentMenuItems 2, only the first two of the three colours show. Their titles are
    // lowercase with the alpha pair dropped: 336699FF becomes 336699.
    EXPECT_EQ(visibleTitles(m_controller->historyMenuEntries()), (std::vector<std::string>{"336699", "ff0000"}));
    EXPECT_TRUE(visibleTitles(m_controller->favoriteMenuEntries()).empty());
    EXPECT_TRUE(m_controller->formatSeparator()->isVisible());

    // With the flag set, the groups swap: history hides and the one favourite shows.
    m_controller->updateMenulet(true);
    EXPECT_TRUE(visibleTitles(m_controller->historyMenuEntries()).empty());
    EXPECT_EQ(visibleTitles(m_controller->favoriteMenuEntries()), (std::vector<std::string>{"0000ff"}));
}

TEST_F(StatusMenuControllerTest, NoRecentEntriesHidesTheGroupsAndTheFormatSeparator)
{
    // A limit of 0 shows no history entry, and the format separator hides with them.
    launchMenu(0);
    m_controller->updateMenulet(false);
    EXPECT_TRUE(visibleTitles(m_controller->historyMenuEntries()).empty());
    EXPECT_FALSE(m_controller->formatSeparator()->isVisible());
}

TEST_F(StatusMenuControllerTest, ATranslucentColourShowsOverBlackAndWhiteAndAnEntryExportsItsColour)
{
    launchMenu(5);
    m_controller->updateMenulet(false);
    // The third entry is 00FF0080, a green at half alpha, drawn as a 16 by 17 swatch.
    const QImage swatch = m_controller->historyMenuEntries().at(2)->icon().pixmap(16, 17).toImage();
    // Half-transparent green over the white lower left and the black upper right.
    EXPECT_GT(qRed(swatch.pixel(3, 13)), 100);
    EXPECT_LT(qRed(swatch.pixel(12, 5)), 20);

    // Triggering an entry puts its hex on the clipboard. The history still counts 3, so exporting
    // a colour it already holds adds no entry.
    m_controller->historyMenuEntries().at(1)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), "ff0000");
    EXPECT_EQ(m_delegate->historyColors().size(), 3u);
}

TEST_F(StatusMenuControllerTest, AGroupsTitleStandsInTheTitlesColumnAndAnEmptyGroupShowsItsTitleAlone)
{
    // No recentMenuItems is written here, so the menu uses the setting's default.
    writeReturningUser({{"HistoryColors", hexList({"336699FF", "FF0000FF", "00FF0080"})}});
    launchController();
    m_controller = std::make_unique<StatusMenuController>(*m_delegate);
    m_controller->initMenulet();
    QMenu* menu = m_controller->menu();
    m_controller->updateMenulet(false);

    // The first inked column of a row, as the menu draws it.
    menu->resize(menu->sizeHint());
    const QImage drawn = menu->grab().toImage();
    // Scans a row's columns from left to right, each column from top to bottom. It returns the
    // first x whose lightness differs by more than 60 from the ground sampled 2 px inside the
    // right edge, or -1 when none does.
    const auto firstInk = [&](const QString& objectName) {
        const QRect row = menu->actionGeometry(menu->findChild<QAction*>(objectName));
        const QColor ground = drawn.pixelColor(row.right() - 2, row.center().y());
        for (int x = row.left() + 1; x < row.right(); ++x) {
            for (int y = row.top(); y <= row.bottom(); ++y) {
                if (std::abs(drawn.pixelColor(x, y).lightness() - ground.lightness()) > 60)
                    return x;
            }
        }
        return -1;
    };
    const int titles = firstInk("preferencesAction");
    ASSERT_GT(titles, 0);
    // The history group's title must start within 2 px of where the Preferences row's text starts.
    EXPECT_NEAR(firstInk("historySeparatorAction"), titles, 2);

    // Holding Option chooses the empty favourites: their title and nothing under it.
    m_controller->updateMenulet(true);
    // With no favourites, the flag still shows the favourites' title, just with no entries under
    // it.
    EXPECT_TRUE(menu->findChild<QAction*>("favoriteSeparatorAction")->isVisible());
    EXPECT_TRUE(visibleTitles(m_controller->favoriteMenuEntries()).empty());
    EXPECT_FALSE(menu->findChild<QAction*>("historySeparatorAction")->isVisible());
}

// The best contrast of the history's title against the menu's ground, with an empty
// history and favourites present.
double StatusMenuControllerTest::historyTitleContrast(const char* theme)
{
    // History is empty and one favourite exists, so the history group shows its title alone.
    writeReturningUser({{"FavoriteColors", hexList({"0000FFFF"})}, {"userInterface", Value(theme)}});
    launchController();
    // The theme is applied before the controller is built, so the menu is drawn in that theme.
    m_app->themeChanged();
    m_controller = std::make_unique<StatusMenuController>(*m_delegate);
    m_controller->initMenulet();
    QMenu* menu = m_controller->menu();
    m_controller->updateMenulet(false);
    EXPECT_TRUE(visibleTitles(m_controller->historyMenuEntries()).empty());
    menu->resize(menu->sizeHint());
    const QImage drawn = menu->grab().toImage();
    const QRect row = menu->actionGeometry(menu->findChild<QAction*>("historySeparatorAction"));
    const QColor ground = drawn.pixelColor(row.right() - 2, row.center().y());
    // Starting at 1, the ratio of a colour with itself, means a row with no ink returns 1.
    double best = 1;
    for (int x = row.left(); x < row.right(); ++x) {
        for (int y = row.top(); y <= row.bottom(); ++y)
            best = std::max(best, themecolors::contrastRatio(drawn.pixelColor(x, y), ground));
    }
    return best;
}

TEST_F(StatusMenuControllerTest, AGroupsTitleReadsOnTheLightMenu)
{
    EXPECT_GE(historyTitleContrast("light"), 4.5);
}

TEST_F(StatusMenuControllerTest, AGroupsTitleReadsOnTheDarkMenu)
{
    EXPECT_GE(historyTitleContrast("dark"), 4.5);
}

TEST_F(StatusMenuControllerTest, SwatchesHaveAnOutlineThatShowsOnADarkMenu)
{
    // A very dark swatch on the dark menu, which only an outline can set apart.
    writeReturningUser({{"HistoryColors", hexList({"1E1E1EFF"})}, {"userInterface", Value("dark")}});
    launchController();
    m_app->themeChanged();
    m_controller = std::make_unique<StatusMenuController>(*m_delegate);
    m_controller->initMenulet();
    m_controller->updateMenulet(false);
    const QImage swatch = m_controller->historyMenuEntries().front()->icon().pixmap(16, 17).toImage();
    // The swatch's edge against its middle, at (1, 3, 13, 13) in the image.
    EXPECT_GT(swatch.pixelColor(1, 9).lightness() - swatch.pixelColor(7, 9).lightness(), 40);
}

TEST_F(StatusMenuControllerTest, OpenedAboveThePointerTheMenuKeepsItsBottomEdgeWhenOptionSwapsTheGroups)
{
    writeReturningUser({{"HistoryColors", hexList({"336699FF"})},
                        {"FavoriteColors", hexList({"0000FFFF", "00FF00FF", "FF0000FF", "FFFF00FF", "FFFFFFFF"})}});
    launchController();
    m_controller = std::make_unique<StatusMenuController>(*m_delegate);
    m_controller->initMenulet();
    QMenu* menu = m_controller->menu();
    // A point 10 px above the bottom of the screen, so the menu must open upward.
    const QPoint panel = QGuiApplication::primaryScreen()->geometry().bottomLeft() + QPoint(100, -10);
    QCursor::setPos(panel);
    menu->popup(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QRect opened = menu->geometry();
    const int bottom = opened.bottom();
    ASSERT_LE(bottom, panel.y());
    // Five favourites replace one history entry, so the menu grows. processEvents lets the resize
    // take effect before the geometry is read.
    m_controller->updateMenulet(true);
    QCoreApplication::processEvents();
    EXPECT_GT(menu->height(), opened.height());
    // The bottom stays put, so the menu grows upward, and shrinking back keeps it there too.
    EXPECT_EQ(menu->geometry().bottom(), bottom);
    m_controller->updateMenulet(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(menu->geometry().bottom(), bottom);
    menu->hide();
}

TEST_F(StatusMenuControllerTest, OpeningTheMenuDropsTheHotKeysAndTheBannerUntilItCloses)
{
    launchMenu(5);
    m_banner->visible = true;
    // Two hotkeys are registered from the settings before the menu opens.
    EXPECT_EQ(KeyShortcut::registeredUserDefaultsHotKeys().size(), 2u);
    // Opening unregisters every hotkey and hides the banner. Closing registers both hotkeys again.
    m_controller->menuWillOpen();
    EXPECT_TRUE(m_controller->isOpen());
    EXPECT_FALSE(m_banner->visible);
    EXPECT_TRUE(KeyShortcut::registeredUserDefaultsHotKeys().empty());
    m_controller->menuDidClose();
    EXPECT_EQ(KeyShortcut::registeredUserDefaultsHotKeys().size(), 2u);
}

TEST_F(StatusMenuControllerTest, ARecorderRefusesTheMenusShortcutsButKeepsItsOwn)
{
    using namespace modifierflags;
    launchMenu(5);
    const KeyShortcut pick(8, kOption | kCommand);
    // Gives the Pick Color entry the shortcut that the recorder is about to receive.
    m_controller->setShortcut(StatusMenu::Entry::PickColor, pick.data());
    std::vector<QString> alerts;
    // A capturing presenter collects alerts in place of showing them. It is reset at the end so
    // later tests see the default.
    NJShortcutView::setAlertPresenter([&alerts](const QString&, const QString& message) { alerts.push_back(message); });
    QWidget window;
    auto* recorder = new NJShortcutView(&window);
    (new QVBoxLayout(&window))->addWidget(recorder);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focuses the recorder, presses Space, then the chord with the given modifiers.
    const auto record = [recorder](Qt::KeyboardModifiers modifiers) {
        recorder->setFocus();
        QTest::keyClick(recorder, Qt::Key_Space);
        QTest::keyClick(recorder, Qt::Key_C, modifiers);
    };

    // The chord clashes with the menu's Pick Color shortcut, so one alert names that entry. The
    // recorder keeps recording and holds no value.
    record(Qt::MetaModifier | Qt::AltModifier);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], QString::fromUtf8("This shortcut cannot be used because it is already used by the menu item "
                                           "\u2018Pick Color\u2019."));
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_FALSE(recorder->shortcutValue());

    // The recorder that holds the pick shortcut may enter it again.
    recorder->setShortcutValue(NJShortcut(pick));
    recorder->resetPressed();
    record(Qt::MetaModifier | Qt::AltModifier);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(*recorder->shortcutValue(), pick);
    NJShortcutView::setAlertPresenter(nullptr);
}

TEST_F(StatusMenuControllerTest, TheStatusIconReadsOnDarkAndOnLightPanelsInEitherTheme)
{
    for (const bool darkTheme : {false, true}) {
        // Each theme's icon is drawn over a black and a white panel.
        const QImage icon = AppIcons::statusIcon(darkTheme).pixmap(22, 22).toImage();
        for (const QColor panel : {QColor(Qt::black), QColor(Qt::white)}) {
            QImage shown(icon.size(), QImage::Format_RGB32);
            shown.fill(panel);
            QPainter(&shown).drawImage(0, 0, icon);
            int standingOut = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x)
                    standingOut += std::abs(shown.pixelColor(x, y).lightness() - panel.lightness()) > 160;
            }
            EXPECT_GT(standingOut, 30) << darkTheme << " on " << panel.name().toStdString();
        }
    }
}

TEST_F(StatusMenuControllerTest, TheStatusIconFollowsALiveThemeChange)
{
    launchMenu(10);
    m_controller->createMenuletItem();
    // Each lambda renders the icon at 22 by 22 so that two images can be compared.
    const auto shown = [this] { return m_controller->statusItem()->icon().pixmap(22, 22).toImage(); };
    const auto drawn = [](bool dark) { return AppIcons::statusIcon(dark).pixmap(22, 22).toImage(); };
    // The two themes must draw different icons, or the equality below would prove nothing.
    ASSERT_NE(drawn(false), drawn(true));
    for (const bool dark : {true, false}) {
        // Each pass changes the setting and then signals the change. The shown icon must then
        // match the one freshly drawn for that theme.
        m_defaults->setObject("userInterface", Value(dark ? "dark" : "light"));
        m_app->themeChanged();
        ASSERT_EQ(m_app->darkMode(), dark);
        EXPECT_EQ(shown(), drawn(dark)) << dark;
    }
}

TEST_F(StatusMenuControllerTest, TheProgramIconIsTheResourcesCopyOrTheInstalledOne)
{
    const QIcon fromResources = AppIcons::programIcon();
    // The bundled icon offers both 16 and 256 pixel sizes.
    EXPECT_TRUE(fromResources.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(fromResources.availableSizes().contains(QSize(256, 256)));

    // Installed: share/vendrel/resources without the icons, share/icons beside it.
    const TemporaryFolder prefix;
    const std::filesystem::path resources = prefix / "share/vendrel/resources";
    const std::filesystem::path apps = prefix / "share/icons/hicolor/32x32/apps";
    std::filesystem::create_directories(resources);
    std::filesystem::create_directories(apps);
    std::filesystem::copy_file(Bundle::main().resourceDirectory() / "icons/hicolor/32x32/apps/vendrel.png",
                               apps / "vendrel.png");
    Bundle::main().setResourceDirectory(resources);
    const QIcon installed = AppIcons::programIcon();
    // The resource directory is cleared right after the read, so nothing later uses the temporary
    // prefix, which goes when prefix leaves scope.
    Bundle::main().setResourceDirectory({});
    EXPECT_EQ(installed.availableSizes(), QList<QSize>{QSize(32, 32)});
}

} // namespace
