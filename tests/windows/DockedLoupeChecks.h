/*
 * Shared check that the loupe docked beside the preferences window never covers one of the
 * window's controls. It sets one screen of the given size with a grey capture, builds a delegate,
 * loupe and PreferencesWindowController wired together, opens the Appearance pane and finds the
 * magnification slider. It then places the window near the left and the right edge and, at two
 * zoom levels each, drags the slider so the loupe docks, and tests the loupe's outline against
 * every visible label, button, slider, combo box and spin box in global coordinates. The scheduler
 * must be the one driving the platform, as pending work only runs when it is told.
 */
#pragma once

#include "app/AppDelegate.h"
#include "app/picking/LoupeAdapter.h"
#include "formats/QVFormatRepository.h"
#include "formats/processor/QVFormatProcessor.h"
#include "foundation/ManualScheduler.h"
#include "loupe/QVLensWindow.h"
#include "loupe/QVLoupeController.h"
#include "platform/fake/FakePlatform.h"
#include "windows/AppPreferencesHost.h"
#include "windows/PreferencesWindowController.h"
#include "windows/QVPreferenceWindow.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

// The real preferences window with the real loupe: the magnification slider docks the
// loupe with the window in the left and then in the right half of the screen; what the
// loupe shows covers no label and no control of the window, toolbar included.
inline void expectTheDockedLoupeCoversNoControl(UserDefaults& defaults, FakePlatform& platform,
                                                ManualScheduler& scheduler, const QSize& screenSize)
{
    // One screen, both of whose rectangles cover the whole given size.
    platform.screens().setScreens({{QRectF(QPointF(), screenSize), QRectF(QPointF(), screenSize), 1.0}});
    QImage screen(screenSize, QImage::Format_ARGB32_Premultiplied);
    screen.fill(qRgb(128, 128, 128));
    platform.screenCapture().setScreen(screen);
    std::ostringstream output;
    AppDelegate delegate(defaults, QVFormatRepository::sharedRepository(), false, output, [](int) {});
    delegate.setFormatProcessor(std::make_unique<QVFormatProcessor>());
    auto loupe = std::make_shared<LoupeAdapter>(delegate, platform, delegate.formatProcessor());
    delegate.setLoupe(loupe);
    // The controller owns the host, which talks to the delegate and through it to this loupe.
    PreferencesWindowController preferences(defaults, std::make_unique<AppPreferencesHost>(delegate));
    preferences.show();
    QWidget* window = preferences.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    preferences.toolbarItem("Appearance")->trigger();
    // Runs the scheduled work from switching panes before the slider is looked up.
    scheduler.advance(1.0);
    auto* slider = window->findChild<QSlider*>("magnificationSlider");
    ASSERT_NE(slider, nullptr);

    const int margin = 40;
    // Left and right placements 40 pixels from each edge; on a 1920 pixel screen with a 600 pixel
    // frame they are x 40 and x 1280.
    for (const int x : {margin, screenSize.width() - window->frameGeometry().width() - margin}) {
        window->move(x, 60);
        for (const int zoom : {8, 15}) {
            // Pressing, setting and releasing mimics a drag, which is what docks the loupe beside
            // the window.
            slider->setSliderDown(true);
            slider->setValue(zoom);
            slider->setSliderDown(false);
            scheduler.runPending();
            const QVLoupeController& controller = loupe->controller();
            ASSERT_TRUE(controller.window().isVisible());
            // The bounding box of the outline, moved from window-local to screen coordinates; a
            // box at least as large as the shape makes the overlap test stricter, never looser.
            const QRectF shown =
                controller.visibleOutline().boundingRect().translated(controller.window().geometry().topLeft());
            int checked = 0;
            for (const QWidget* widget : window->findChildren<QWidget*>()) {
                const bool control = qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)
                    || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QComboBox*>(widget)
                    || qobject_cast<const QAbstractSpinBox*>(widget);
                // Controls on hidden panes are skipped, as the loupe cannot cover what is not
                // shown.
                if (!control || !widget->isVisibleTo(window))
                    continue;
                ++checked;
                // The widget's rectangle in screen coordinates, the same space as shown.
                const QRectF frame(widget->mapToGlobal(QPoint(0, 0)), widget->size());
                EXPECT_FALSE(shown.intersects(frame))
                    << widget->objectName().toStdString() << " " << widget->metaObject()->className() << " at x " << x
                    << ", zoom " << zoom;
            }
            // More than eight controls checked per pass, so a pass that found almost nothing does
            // not count as success.
            EXPECT_GT(checked, 8);
        }
    }
}
