/*
 * Drives AppPreferencesHost against a real AppDelegate and LoupeAdapter on the fake platform,
 * checking that docking, fading, zoom and capture reach the loupe. SetUp gives the platform one
 * 1920 by 1080 screen whose capture is plain grey, sets a format processor on the delegate before
 * building the loupe from it, then builds the host over the delegate and a frameless window to
 * dock to. Fades advance through the fixture's manual scheduler, so time passes only when a test
 * moves it. TearDown releases everything before the base fixture's own teardown.
 */
#include "windows/AppPreferencesHost.h"

#include "app/AppDelegate.h"
#include "app/picking/LoupeAdapter.h"
#include "formats/QVFormatRepository.h"
#include "formats/processor/QVFormatProcessor.h"
#include "loupe/NJZoomView.h"
#include "loupe/QVLensWindow.h"
#include "loupe/QVLoupeController.h"
#include "tests/uikit/FakeApplicationTest.h"
#include "tests/windows/DockedLoupeChecks.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// The host over a controller with the real loupe, on the fake platform.
class AppPreferencesHostTest : public FakeApplicationTest {
protected:
    void SetUp() override
    {
        FakeApplicationTest::SetUp();
        setScreens({QRectF(0, 0, 1920, 1080)});
        QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        screen.fill(qRgb(128, 128, 128));
        // A uniform grey capture gives the loupe a known image to magnify.
        m_platform->screenCapture().setScreen(screen);
        // Console output goes to m_output, and the int callback does nothing.
        m_delegate = std::make_unique<AppDelegate>(m_defaults, QVFormatRepository::sharedRepository(), false, m_output,
                                                   [](int) {});
        m_delegate->setFormatProcessor(std::make_unique<QVFormatProcessor>());
        // Uses the delegate's processor, which is why setFormatProcessor must run first.
        m_loupe = std::make_shared<LoupeAdapter>(*m_delegate, *m_platform, m_delegate->formatProcessor());
        m_delegate->setLoupe(m_loupe);
        m_host = std::make_unique<AppPreferencesHost>(*m_delegate);
        // Frameless, at a fixed place, so docking beside it has a known target.
        m_window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        m_window->setGeometry(100, 300, 500, 400);
    }
    void TearDown() override
    {
        // Widgets, host, delegate and loupe are released here, before the base teardown, so none
        // of them outlives the fake platform and application they were made on.
        m_window.reset();
        m_host.reset();
        m_delegate.reset();
        m_loupe.reset();
        FakeApplicationTest::TearDown();
    }

    std::ostringstream m_output;
    std::unique_ptr<AppDelegate> m_delegate;
    std::shared_ptr<LoupeAdapter> m_loupe;
    std::unique_ptr<AppPreferencesHost> m_host;
    std::unique_ptr<QWidget> m_window;
};

TEST_F(AppPreferencesHostTest, DocksTheRealLoupeBesideTheWindowAndFadesIt)
{
    m_host->dockToWindow(m_window.get());
    EXPECT_EQ(m_host->loupeParentWindow(), m_window.get());
    EXPECT_TRUE(m_loupe->isDockedInPreferences());
    EXPECT_TRUE(m_loupe->controller().window().isVisible());

    m_host->setLoupeAlpha(0);
    EXPECT_DOUBLE_EQ(m_host->loupeAlpha(), 0);
    bool faded = false;
    m_host->animateLoupeAlpha(1.0, 0.3, [&faded] { faded = true; });
    // Moving 0.31 seconds passes the 0.3 second fade; runPending then runs the completion that
    // sets faded.
    m_scheduler.advance(0.31);
    m_scheduler.runPending();
    EXPECT_TRUE(faded);
    EXPECT_DOUBLE_EQ(m_host->loupeAlpha(), 1.0);

    // Undocking clears the parent and hides the loupe's window.
    m_host->unDockWindow();
    EXPECT_EQ(m_host->loupeParentWindow(), nullptr);
    EXPECT_FALSE(m_loupe->controller().window().isVisible());
}

TEST_F(AppPreferencesHostTest, ZoomAndCaptureReachTheZoomView)
{
    m_host->setZoomFactor(10);
    m_host->setCaptureValue(21);
    EXPECT_DOUBLE_EQ(m_host->zoomFactor(), m_loupe->controller().zoomView().zoomFactor());
    EXPECT_DOUBLE_EQ(m_host->captureValue(), m_loupe->controller().zoomView().captureValue());
    EXPECT_DOUBLE_EQ(m_host->zoomFactor(), 10);
    // maxDiameterValue comes from the loupe, so a positive value shows the host reads through to
    // it.
    EXPECT_GT(m_host->maxDiameterValue(), 0);
}

TEST_F(AppPreferencesHostTest, TheDockedLoupeCoversNoLabelOrControlOnEitherSide)
{
    // Drops the fixture's handle to its loupe; the shared check builds its own delegate, loupe and
    // preferences window on the same platform and scheduler.
    m_loupe.reset();
    // Uses the fixture's 1920 by 1080 screen size.
    expectTheDockedLoupeCoversNoControl(m_defaults, *m_platform, m_scheduler, QSize(1920, 1080));
}

} // namespace
