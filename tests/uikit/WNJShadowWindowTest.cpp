/*
 * Tests the shadowed window and its visual-effect subclass against a fake platform on one
 * 1280×1024 screen. Frames use a bottom-left origin and map to Qt's top-left geometry as y = 1024
 * − (y + height). Tests turn a fake compositor on and off to check when a separate shadow panel is
 * used and when the window is shaped with a mask instead, and they check the stacking calls, panel
 * hints, moving the window back on screen, and the themed background's pixels and tint.
 */
#include "uikit/windows/WNJShadowWindow.h"
#include "uikit/windows/WNJVisualEffectWindow.h"

#include "tests/uikit/FakeApplicationTest.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWindow>

namespace {

class WNJShadowWindowTest : public FakeApplicationTest {
protected:
    void SetUp() override
    {
        FakeApplicationTest::SetUp();
        // A single screen makes the flipped-coordinate and bounds arithmetic predictable.
        setScreens({QRectF(0, 0, 1280, 1024)});
    }
    // Writes the interface default and signals a theme change so themed colours recompute.
    void makeDark(bool dark)
    {
        m_defaults.setObject("userInterface", Value(dark ? "dark" : "light"));
        m_app->themeChanged();
    }
};

TEST_F(WNJShadowWindowTest, ShadowPanelSurroundsTheWindowAndFollowsIt)
{
    m_platform->compositor().setRunning(true);
    WNJShadowWindow window;
    window.setFrame(QRectF(100, 100, 400, 300), false);
    // The panel rect extends 50 on each side and below the frame but only 35 above it:
    // (100,100,400,300) gives (50,50,500,385).
    EXPECT_EQ(window.shadowWindowRct(), QRectF(50, 50, 500, 385));
    window.addShadowWnd();
    ASSERT_NE(window.shadowWindow(), nullptr);
    // Global (50, 50, 500, 385) seen from the top left of a 1024 pt high screen.
    EXPECT_EQ(window.shadowWindow()->geometry(), QRect(50, 1024 - 435, 500, 385));

    // Animated frame change; after a scheduler advance the panel follows to (150,250,400,285),
    // which is Qt y 1024 − 535.
    window.setFrame(QRectF(200, 300, 300, 200), true, true);
    m_scheduler.advance(1);
    EXPECT_EQ(window.frame(), QRectF(200, 300, 300, 200));
    EXPECT_EQ(window.shadowWindow()->geometry(), QRect(150, 1024 - 535, 400, 285));

    window.show();
    EXPECT_TRUE(window.shadowWindow()->isVisible());
    ASSERT_FALSE(m_platform->windowStacking().calls().empty());
    // The latest stacking call pairs the panel's id with the window's id, ordering the panel
    // relative to its window.
    EXPECT_EQ(m_platform->windowStacking().calls().back(),
              std::make_pair(std::uint64_t(window.shadowWindow()->winId()), std::uint64_t(window.winId())));
    window.hide();
    EXPECT_FALSE(window.shadowWindow()->isVisible());

    // A custom shadow never replaces the panel; addShadowWnd always does.
    QWidget* first = window.shadowWindow();
    QLabel content(&window);
    window.addCustomWindowShadow(&content);
    EXPECT_EQ(window.shadowWindow(), first);
    window.removeShadowWnd();
    EXPECT_EQ(window.shadowWindow(), nullptr);
}

TEST_F(WNJShadowWindowTest, WithoutACompositorTheWindowIsShapedInstead)
{
    WNJShadowWindow window;
    window.setFrame(QRectF(100, 100, 400, 300), false);
    QLabel content(&window);
    window.addCustomWindowShadow(&content);
    EXPECT_EQ(window.shadowWindow(), nullptr);
    // Without a compositor, no panel exists; the mask leaves out the corner pixel (0,0) and keeps
    // the interior.
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window.mask().contains(QPoint(200, 150)));
    // Resizing reshapes the mask to the new width; the far bottom-right pixel stays outside.
    window.setFrame(QRectF(100, 100, 600, 300), false);
    EXPECT_TRUE(window.mask().contains(QPoint(550, 150)));
    EXPECT_FALSE(window.mask().contains(QPoint(599, 299)));
}

TEST_F(WNJShadowWindowTest, AShapedWindowPaintsEveryPixelItKeepsOpaque)
{
    // Both themes must paint an opaque pixel everywhere the mask keeps.
    for (const bool dark : {false, true}) {
        makeDark(dark);
        WNJVisualEffectWindow window;
        window.setFrame(QRectF(100, 100, 300, 200), false);
        QWidget content(&window);
        window.addCustomWindowShadow(&content);
        ASSERT_FALSE(window.mask().isEmpty());
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int kept = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!window.mask().contains(QPoint(x, y)))
                    continue;
                ++kept;
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y << " dark " << dark;
            }
        }
        // The mask keeps most of the 300×200 window.
        EXPECT_GT(kept, 300 * 190);
    }
}

TEST_F(WNJShadowWindowTest, ACompositorStartingOrStoppingSwapsThePanelAndTheShape)
{
    m_platform->compositor().setRunning(true);
    WNJShadowWindow window;
    window.setFrame(QRectF(100, 100, 400, 300), false);
    QLabel content(&window);
    window.addCustomWindowShadow(&content);
    window.show();
    ASSERT_NE(window.shadowWindow(), nullptr);
    const auto& kept = m_platform->windowStacking().kept();
    // While shown with a compositor, the panel is kept in the stacking set once, and both windows
    // carry panel hints.
    EXPECT_EQ(kept.count(window.shadowWindow()->winId()), 1U);
    EXPECT_TRUE(m_platform->panelHints().isPanel(window.shadowWindow()->winId()));
    EXPECT_TRUE(m_platform->panelHints().isPanel(window.winId()));

    // Stopping the compositor drops the panel and its stacking entry and applies the mask.
    m_platform->compositor().setRunning(false);
    EXPECT_EQ(window.shadowWindow(), nullptr);
    EXPECT_TRUE(kept.empty());
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window.mask().contains(QPoint(200, 150)));

    // Restarting recreates and shows a panel and clears the mask.
    m_platform->compositor().setRunning(true);
    ASSERT_NE(window.shadowWindow(), nullptr);
    EXPECT_TRUE(window.shadowWindow()->isVisible());
    EXPECT_TRUE(window.mask().isEmpty());
    EXPECT_EQ(kept.count(window.shadowWindow()->winId()), 1U);
    window.hide();
    EXPECT_TRUE(kept.empty());
}

TEST_F(WNJShadowWindowTest, MoveToScreenBoundsBringsTheWindowBack)
{
    WNJShadowWindow window;
    // 50 pt off the left edge; the animation moves x to 0.
    window.setFrame(QRectF(-50, 100, 400, 300), false);
    window.moveToScreenBounds();
    m_scheduler.advance(1);
    EXPECT_EQ(window.frame(), QRectF(0, 100, 400, 300));

    // Past the top: the top edge wins.
    window.setFrame(QRectF(100, 900, 400, 300), false);
    window.moveToScreenBounds();
    m_scheduler.advance(1);
    EXPECT_EQ(window.frame(), QRectF(100, 724, 400, 300));

    // Wider than the screen: aligned to its right edge.
    window.setFrame(QRectF(-10, 100, 1400, 300), false);
    window.moveToScreenBounds();
    m_scheduler.advance(1);
    EXPECT_EQ(window.frame(), QRectF(-120, 100, 1400, 300));

    // Inside already: no animation starts.
    window.setFrame(QRectF(10, 10, 100, 100), false);
    window.moveToScreenBounds();
    EXPECT_EQ(m_scheduler.pendingCount(), 0U);
}

TEST_F(WNJShadowWindowTest, BackgroundHasAThemedTitleBandAndRoundedCorners)
{
    for (const bool dark : {true, false}) {
        makeDark(dark);
        WNJVisualEffectWindow window;
        QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
        // Red marks pixels the background fill leaves untouched.
        image.fill(Qt::red);
        QPainter painter(&image);
        window.fillWindowBackground(painter, QRectF(0, 0, 200, 120));
        painter.end();
        // The band near the top is black in dark and white in light.
        EXPECT_EQ(QColor(image.pixel(100, 20)), dark ? QColor(Qt::black) : QColor(Qt::white)) << dark;
        // Outside the rounded corners nothing changes; inside, what was there is erased
        // and the translucent pattern lies on an opaque ground.
        EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::red));
        EXPECT_EQ(QColor(image.pixel(199, 0)), QColor(Qt::red));
        EXPECT_EQ(QColor(image.pixel(0, 119)), QColor(Qt::red));
        const QColor pattern = QColor::fromRgba(image.pixel(100, 80));
        EXPECT_EQ(pattern.alpha(), 255);
        // The pattern is near-gray, dark in the dark theme and light otherwise.
        EXPECT_EQ(pattern.red() < 128, dark) << dark;
        EXPECT_LT(std::abs(pattern.red() - pattern.green()), 8);
        EXPECT_EQ(window.backgroundTintColor(), QColor(dark ? "#333333" : "#F5F5F5"));
    }
}

TEST_F(WNJShadowWindowTest, AppearanceChangeRetintsAndPassesOnTheAppearance)
{
    WNJVisualEffectWindow window;
    auto* content = new QWidget;
    window.setContentView(content);
    // A new content view gets the window's appearance name and fills the window.
    EXPECT_EQ(content->property("appearance").toString(), QString(NJApplication::kAppearanceNameAqua));
    EXPECT_EQ(content->geometry(), window.rect());
    makeDark(true);
    EXPECT_EQ(window.backgroundTintColor(), QColor("#333333"));
}

TEST_F(WNJShadowWindowTest, WithVibrancyNoDrawnShadowIsMade)
{
    m_platform->compositor().setRunning(true);
    // With this OS version and a visual effect view, the window relies on vibrancy instead of a
    // drawn shadow panel.
    m_platform->systemInfo().setOperatingSystemVersion({10, 10, 0});
    m_platform->systemInfo().setHasVisualEffectView(true);
    WNJVisualEffectWindow window;
    EXPECT_TRUE(WNJVisualEffectWindow::useVisualEffectView());
    EXPECT_TRUE(WNJShadowWindow::isFullSizeContentAvailable());
    QLabel content(&window);
    window.addCustomWindowShadow(&content);
    EXPECT_EQ(window.shadowWindow(), nullptr);
    // The palette takes the light tint.
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor("#F5F5F5"));
}

} // namespace

TEST_F(WNJShadowWindowTest, ThePanelDrawsNothingUntilItsWindowIsOnScreen)
{
    m_platform->compositor().setRunning(true);
    WNJShadowWindow window;
    window.setFrame(QRectF(100, 100, 400, 300), false);
    window.addShadowWnd();
    window.show();
    QWidget* panel = window.shadowWindow();
    // Sampled at the centre, inside the drawn shadow area.
    const QPoint centre = panel->rect().center();
    // Mapped before the window, the panel alone would show as an empty ground.
    EXPECT_EQ(panel->grab().toImage().pixelColor(centre).alpha(), 0);
    // Processing events lets the window become exposed, after which the panel paints its ground.
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle()->isExposed());
    EXPECT_EQ(panel->grab().toImage().pixelColor(centre).alpha(), 255);
    // The window, first on screen, carries its own ground.
    EXPECT_EQ(window.grab().toImage().pixelColor(window.rect().center()).alpha(), 255);
}
