#include "tests/windows/AboutWindowChecks.h"
#include "windows/AboutInfoWindow.h"
#include "windows/AboutWindowController.h"
#include "uikit/application/ApplicationPalette.h"
#include "uikit/application/ThemeColors.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class AboutWindowControllerTest : public ::testing::Test {
protected:
    int m_argc = 1;
    // QApplication keeps argc and argv by reference, so these members are declared before m_app
    // and live as long as it does.
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    // Declared before m_controller, so the application exists before the controller's widgets and
    // is destroyed after them.
    QApplication m_app {m_argc, m_argv};
    std::vector<QUrl> m_opened;
    // The opener only appends to m_opened, so clicking a button opens nothing and leaves a record
    // to compare.
    AboutWindowController m_controller {"2.1", "\u00A9 Someone <2026>", [this](const QUrl& url) { m_opened.push_back(url); }};
};

TEST_F(AboutWindowControllerTest, ShowsTheVersionAndTheCopyrightUnchanged)
{
    EXPECT_EQ(m_controller.window()->infoText()->text(), "Version 2.1");
    EXPECT_EQ(m_controller.window()->copyrightText()->text(), QString::fromUtf8("\u00A9 Someone <2026>"));
}

TEST_F(AboutWindowControllerTest, TheIconAndTheLicensedCopyrightFitWithoutAGap)
{
    AboutWindowController controller("2.1");
    controller.makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    // At the default font the icon is 64 pixels wide; the large-font test expects 96, which is 64
    // × 3 / 2.
    expectCompactWithTheIconAndOneCopyrightLine(*controller.window(), 64);
}

TEST_F(AboutWindowControllerTest, TheButtonsOpenTheTwoPages)
{
    QTest::mouseClick(m_controller.window()->homepageButton(), Qt::LeftButton);
    QTest::mouseClick(m_controller.window()->twitterButton(), Qt::LeftButton);
    // Asserted before indexing, so a click that opened nothing stops the test instead of reading
    // past the vector.
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[0], QUrl(AboutWindowController::kHomepage));
    EXPECT_EQ(m_opened[1], QUrl(AboutWindowController::kTwitterAccount));
}

TEST_F(AboutWindowControllerTest, EscapeOrCloseClosesTheWindowAndItShowsAgainWithTheKeyboard)
{
    m_controller.center();
    m_controller.makeKeyAndOrderFront();
    ASSERT_TRUE(m_controller.window()->isVisible());
    QTest::keyClick(m_controller.window(), Qt::Key_Escape);
    EXPECT_FALSE(m_controller.window()->isVisible());
    m_controller.makeKeyAndOrderFront();
    EXPECT_TRUE(m_controller.window()->isVisible());
    // Activation arrives through the window system later than show, so the key-window check waits
    // for it first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_controller.window()));
    EXPECT_TRUE(m_controller.isKeyWindow());
    m_controller.close();
    EXPECT_FALSE(m_controller.window()->isVisible());
    EXPECT_FALSE(m_controller.isKeyWindow());
}

} // namespace

TEST_F(AboutWindowControllerTest, TheIconKeepsAPlainOutlineOnTheDarkGround)
{
    AboutInfoWindow* about = m_controller.window();
    about->setPalette(applicationpalette::forTheme(true));
    const QColor ground = about->palette().color(QPalette::Window);
    const QPixmap icon = about->findChild<QLabel*>("iconImage")->pixmap();
    // RGB32 has no alpha, so painting the icon over the filled ground flattens any transparency
    // onto the dark colour, as the window would show it.
    QImage shown(icon.size(), QImage::Format_RGB32);
    shown.fill(ground);
    QPainter(&shown).drawPixmap(0, 0, icon);
    // From the left edge in along the middle row: the first pixels of the icon.
    const int y = shown.height() / 2;
    int x = 0;
    // If the whole middle row matches the ground, x ends at the width, the next loop runs zero
    // times, outline stays 1 and the expectation fails.
    while (x < shown.width() && shown.pixelColor(x, y) == ground)
        ++x;
    double outline = 1;
    // Looks at up to three pixels from the first one that differs, clamped to the image width;
    // with x at 10 that is columns 10, 11 and 12, keeping the strongest ratio.
    for (int edge = x; edge < std::min(x + 3, shown.width()); ++edge)
        outline = std::max(outline, themecolors::contrastRatio(shown.pixelColor(edge, y), ground));
    EXPECT_GE(outline, 3.0);
}
