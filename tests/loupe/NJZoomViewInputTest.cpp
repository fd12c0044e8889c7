/*
 * Drives NJZoomView's input rules through the ZoomViewTest fixture: pinches, wheel and touchpad
 * scrolls, Option-swapped controls, the rubber-band resistance past limits and its timed
 * pull-back, keyed animations, the pick flash and layer setup. Time moves only when a test calls
 * m_scheduler.advance, so each timed assertion sits after an explicit advance. m_delegate counts
 * started and ended notifications, and m_renderer counts draws and invalidations. The view starts
 * at zoom 8 and capture 24, and the diameter follows as their product, 192.
 */
#include "ZoomViewFixture.h"

#include "platform/ModifierFlags.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// A twelfth of a second; tests advance the scheduler by it, alone or with a margin, to let one
// pending timed step run.
constexpr double kTick = 1.0 / 12.0;

// Builds a Magnify gesture with the given amount and modifier flags.
GestureEvent magnify(double magnification, unsigned long flags = 0)
{
    return {GestureEvent::Magnify, magnification, 0, flags};
}

// sendEvent delivers synchronously, so the view has handled the wheel by the time this returns.
void sendWheel(QWidget& view, QPoint pixelDelta, QPoint angleDelta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixelDelta, angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &event);
}

void sendGesture(QWidget& view, Qt::NativeGestureType type, double value)
{
    // A two-finger native gesture carrying the zoom amount as its value.
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(), QPointF(), QPointF(),
                              value, QPointF());
    QCoreApplication::sendEvent(&view, &event);
}

TEST_F(ZoomViewTest, PinchZoomsAndThePullBackSharpensItOnceInputRests)
{
    m_view->startRubberPull();
    m_view->doBeginGestureWithEvent({GestureEvent::BeginGesture});
    m_view->doMagnifyWithEvent(magnify(0.1));
    // A pinch of 0.1 scales the zoom by 1.115, giving 8.92.
    EXPECT_DOUBLE_EQ(m_view->zoomFactor(), 8.0 * 1.115);
    EXPECT_EQ(m_view->modifyState(), NJZoomView::ModifyZoom);

    // No pull-back while the fingers rest on the pad.
    m_scheduler.advance(0.5);
    EXPECT_DOUBLE_EQ(m_view->zoomFactor(), 8.0 * 1.115);

    // Ending the gesture is what lets the pull-back start; it also reports one start and one end
    // to the delegate.
    m_view->doEndGestureWithEvent({GestureEvent::EndGesture});
    EXPECT_EQ(m_delegate.started, 1);
    EXPECT_EQ(m_delegate.ended, 1);
    m_scheduler.advance(kTick);
    EXPECT_TRUE(m_view->sharpening());
    m_scheduler.advance(0.25);
    // 8.92 is sharpened to the whole step 9, and the diameter follows as 9 × 24 = 216.
    EXPECT_EQ(m_view->zoomFactor(), 9.0);
    EXPECT_EQ(m_view->diameterValue(), 216.0);
    EXPECT_FALSE(m_view->sharpening());
    EXPECT_EQ(m_view->modifyState(), NJZoomView::ModifyNone);
    EXPECT_FALSE(m_view->timerEnabled());
}

TEST_F(ZoomViewTest, ScrollChangesTheCaptureByTheDevicePixelsScrolled)
{
    m_view->scale = 2.0;
    m_scheduler.advance(3.0);
    m_view->scrollWheel({ScrollWheelEvent::None, 0, -1, 0});
    // One logical pixel at scale 2 is two device pixels, so the capture grows by 2 of the
    // 192-pixel diameter.
    EXPECT_DOUBLE_EQ(m_view->captureValue(), 24.0 * (1.0 + 2.0 / 192.0));
    EXPECT_EQ(m_view->zoomFactor(), 8.0);
    // The scroll is stamped with the scheduler's current time.
    EXPECT_EQ(m_view->lastScrollEvent(), 3.0);
    EXPECT_TRUE(m_view->timerEnabled());
    EXPECT_EQ(m_delegate.started, 1);
}

TEST_F(ZoomViewTest, OptionSwapsWhatScrollAndPinchChange)
{
    m_view->scrollWheel({ScrollWheelEvent::None, 0, 1, modifierflags::kOption});
    // With Option, one pixel changes the zoom by 1/192 of itself and leaves the capture alone.
    EXPECT_DOUBLE_EQ(m_view->zoomFactor(), 8.0 * (1.0 - 1.0 / 192.0));
    EXPECT_EQ(m_view->captureValue(), 24.0);

    // An Option pinch of 0.1 scales the capture by exactly 1.1.
    m_view->doMagnifyWithEvent(magnify(0.1, modifierflags::kOption));
    EXPECT_DOUBLE_EQ(m_view->captureValue(), 24.0 * 1.1);

    // The reverse mode swaps them for good.
    m_view->setSwitchedControls(true);
    const double capture = m_view->captureValue();
    m_view->scrollWheel({ScrollWheelEvent::None, 0, 1, 0});
    EXPECT_EQ(m_view->captureValue(), capture);
    // With switched controls a plain scroll now changes the zoom, not the capture.
    EXPECT_LT(m_view->zoomFactor(), 8.0 * (1.0 - 1.0 / 192.0));
}

TEST_F(ZoomViewTest, WheelNotchesZoomByWholeStepsThatThePullBackKeeps)
{
    constexpr unsigned long alt = modifierflags::kOption;
    m_view->startRubberPull();
    // The fifth field is the notch count; an Option notch steps the zoom by one whole step, from 8
    // to 9.
    m_view->scrollWheel({ScrollWheelEvent::None, 0, -10, alt, -1});
    EXPECT_EQ(m_view->zoomFactor(), 9.0);
    m_scheduler.advance(0.5);
    EXPECT_EQ(m_view->zoomFactor(), 9.0);

    // A fine-stepped wheel steps once a whole notch has turned.
    for (int quarter = 1; quarter <= 4; ++quarter) {
        m_view->scrollWheel({ScrollWheelEvent::None, 0, 2.5, alt, 0.25});
        // Four quarter notches add up to one notch, so only the fourth brings the zoom back to 8.
        EXPECT_EQ(m_view->zoomFactor() == 8.0, quarter == 4) << quarter;
    }

    // A touchpad's pixels zoom continuously and are sharpened back.
    m_view->scrollWheel({ScrollWheelEvent::None, 0, -10, alt});
    EXPECT_GT(m_view->zoomFactor(), 8.0);
    EXPECT_LT(m_view->zoomFactor(), 8.5);
    m_scheduler.advance(0.5);
    EXPECT_EQ(m_view->zoomFactor(), 8.0);

    // Switched controls step with the plain wheel and stop at the limit.
    m_view->setSwitchedControls(true);
    m_view->setZoomFactor(14.0);
    // Two notches from 14 would reach 16, but the zoom stops at the maximum of 15.
    m_view->scrollWheel({ScrollWheelEvent::None, 0, -10, 0, -1});
    m_view->scrollWheel({ScrollWheelEvent::None, 0, -10, 0, -1});
    m_scheduler.advance(0.7);
    EXPECT_EQ(m_view->zoomFactor(), 15.0);
    m_view->scrollWheel({ScrollWheelEvent::None, 0, 10, 0, 1});
    EXPECT_EQ(m_view->zoomFactor(), 14.0);
}

TEST_F(ZoomViewTest, ZoomPushedPastItsMaximumMeetsResistanceAndIsPulledBack)
{
    m_view->setZoomFactor(15.0);
    m_view->startRubberPull();
    m_view->doBeginGestureWithEvent({GestureEvent::BeginGesture});
    m_view->doMagnifyWithEvent(magnify(0.05));
    // The first push past 15 still moves by 15 × 0.0575, the same 1.15 multiple of the amount that
    // the plain pinch shows.
    EXPECT_NEAR(m_view->zoomFactor() - 15.0, 15.0 * 0.0575, 1e-9);
    const double before = m_view->zoomFactor();
    m_view->doMagnifyWithEvent(magnify(0.05));
    // The second push gains less than the first, and neither goes past maxZoomRubberValue.
    EXPECT_LT(m_view->zoomFactor() - before, before * 0.0575);
    EXPECT_LE(m_view->zoomFactor(), m_view->maxZoomRubberValue());
    m_view->doEndGestureWithEvent({GestureEvent::EndGesture});

    m_scheduler.advance(2 * kTick);
    const double pulledFrom = m_view->zoomFactor();
    m_scheduler.advance(0.125);
    // About 0.125 seconds into the pull-back the zoom sits near halfway back to 15, within 15% of
    // the overshoot.
    EXPECT_NEAR(m_view->zoomFactor(), (pulledFrom + 15.0) / 2.0, (pulledFrom - 15.0) * 0.15);
    m_scheduler.advance(0.2);
    EXPECT_EQ(m_view->zoomFactor(), 15.0);
    EXPECT_EQ(m_view->modifyState(), NJZoomView::ModifyNone);
}

TEST_F(ZoomViewTest, PullBackWaitsForTheWheelToRestAndRestoresTheCaptureLimits)
{
    m_view->startRubberPull();
    m_view->setSwitchedControls(true);
    // With switched controls a pinch changes the capture, here pushing it below its limit of 21.
    m_view->doMagnifyWithEvent(magnify(-0.2));
    EXPECT_LT(m_view->captureValue(), 21.0);
    m_view->startUpdateTimer();
    m_scheduler.advance(0.05);
    // Even a scroll with no delta counts as input, so the pull-back waits for the wheel to rest
    // again.
    m_view->scrollWheel({ScrollWheelEvent::None, 0, 0, 0});
    m_scheduler.advance(kTick);
    EXPECT_LT(m_view->captureValue(), 21.0);
    m_scheduler.advance(kTick + 0.3);
    // Once input has rested long enough, the capture is back at its limit of 21.
    EXPECT_EQ(m_view->captureValue(), 21.0);

    m_view->stopRubberPull();
    EXPECT_FALSE(m_view->rubberPullRunning());
}

TEST_F(ZoomViewTest, PhasedScrollsSharpenAtTheirEndAndIgnoreMomentumAfterTheBandsEdge)
{
    m_view->scrollWheel({ScrollWheelEvent::Began, 0, 0, 0});
    m_view->setZoomFactor(7.6);
    // Ending the phased scroll sharpens 7.6 to the whole step 8.
    m_view->scrollWheel({ScrollWheelEvent::Ended, 0, 0, 0});
    EXPECT_FALSE(m_view->inScrollPhase());
    m_scheduler.advance(0.3);
    EXPECT_EQ(m_view->zoomFactor(), 8.0);

    m_view->setCaptureValue(1000.0);
    // A capture of 1000 lies past the band's edge, so stopInertia reports that it stopped
    // something.
    ASSERT_TRUE(m_view->stopInertia());
    const double capture = m_view->captureValue();
    m_view->scrollWheel({ScrollWheelEvent::None, 0, -5, 0});
    // An unphased scroll after that is ignored as momentum, while a newly begun phase moves the
    // capture again.
    EXPECT_EQ(m_view->captureValue(), capture);
    m_view->scrollWheel({ScrollWheelEvent::Began, 0, 5, 0});
    EXPECT_LT(m_view->captureValue(), capture);
}

TEST_F(ZoomViewTest, QtWheelAndPinchEventsReachTheInputRules)
{
    // A notch scrolls ten device pixels, whatever the scale.
    m_view->scale = 2.0;
    sendWheel(*m_view, QPoint(), QPoint(0, -120), Qt::NoModifier);
    // One 120-unit notch counts as ten device pixels even at scale 2, so the capture grows by
    // 10/192.
    EXPECT_DOUBLE_EQ(m_view->captureValue(), 24.0 * (1.0 + 10.0 / 192.0));
    // Qt moves Alt+wheel to the horizontal axis; it still zooms, by a whole step.
    sendWheel(*m_view, QPoint(), QPoint(120, 0), Qt::AltModifier);
    // Qt reports Alt+wheel on the horizontal axis; it still counts as an Option notch and steps
    // the zoom from 8 to 7.
    EXPECT_EQ(m_view->zoomFactor(), 7.0);

    // A touchpad's pixels are device pixels.
    const ScrollWheelEvent pixels = ScrollWheelEvent::fromWheelEvent(
        QWheelEvent(QPointF(), QPointF(), QPoint(0, 30), QPoint(0, 120), Qt::NoButton, Qt::ShiftModifier,
                    Qt::ScrollUpdate, false),
        2.0);
    // 30 device pixels at scale 2 become 15 logical, and a pixel delta gives no notches.
    EXPECT_EQ(pixels.deltaY * 2.0, 30.0);
    EXPECT_EQ(pixels.phase, ScrollWheelEvent::Changed);
    EXPECT_EQ(pixels.modifierFlags, modifierflags::kShift);
    EXPECT_EQ(pixels.notches, 0.0);
    const QPointingDevice touchpad("pad", 90, QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger,
                                   QInputDevice::Capability::Scroll, 2, 0);
    const ScrollWheelEvent padAngles = ScrollWheelEvent::fromWheelEvent(
        QWheelEvent(QPointF(), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false, Qt::MouseEventNotSynthesized, &touchpad),
        1.0);
    // A touchpad's angle delta of 120 becomes 10 pixels and not a notch.
    EXPECT_EQ(padAngles.deltaY, 10.0);
    EXPECT_EQ(padAngles.notches, 0.0);

    m_view->setSwitchedControls(false);
    const double zoom = m_view->zoomFactor();
    sendGesture(*m_view, Qt::BeginNativeGesture, 0);
    EXPECT_TRUE(m_view->gestureActive());
    sendGesture(*m_view, Qt::ZoomNativeGesture, 0.1);
    sendGesture(*m_view, Qt::EndNativeGesture, 0);
    EXPECT_FALSE(m_view->gestureActive());
    // Native Qt gestures reach the same rule as doMagnifyWithEvent: the zoom goes up by the factor
    // 1.115.
    EXPECT_DOUBLE_EQ(m_view->zoomFactor(), zoom * 1.115);
}

TEST_F(ZoomViewTest, LocalGesturesAreDroppedWhenTheyComeThroughTheTap)
{
    // The non-"do" entry points drop gestures while this flag is set; the begin event does not
    // even mark a gesture active.
    m_view->setIgnoreLocalGestures(true);
    m_view->beginGestureWithEvent({GestureEvent::BeginGesture});
    m_view->magnifyWithEvent(magnify(0.1));
    EXPECT_FALSE(m_view->gestureActive());
    EXPECT_EQ(m_view->zoomFactor(), 8.0);

    m_view->setIgnoreLocalGestures(false);
    m_view->magnifyWithEvent(magnify(0.1));
    // With the flag cleared, a magnify applies even without a begin: 8 × 1.115 = 8.92.
    EXPECT_DOUBLE_EQ(m_view->zoomFactor(), 8.92);

    // ignoreAllInput blocks the "do" entry points and the wheel as well.
    m_view->setIgnoreAllInput(true);
    m_view->doMagnifyWithEvent(magnify(0.1));
    m_view->scrollWheel({ScrollWheelEvent::None, 0, 3, 0});
    EXPECT_DOUBLE_EQ(m_view->zoomFactor(), 8.92);
    EXPECT_EQ(m_view->captureValue(), 24.0);
}

TEST_F(ZoomViewTest, AnimationStepsFollowTheirKeysAndIgnoreNumbersThatAreNot)
{
    // A keyed step does nothing while no zoom animation is running.
    m_view->setZoomTarget(10.0f);
    EXPECT_EQ(m_view->zoomFactor(), 8.0);

    m_view->zoomTo(10.0, 1.0);
    // A NaN step is skipped, and the running animation still ends at 10, with diameter 10 × 24 =
    // 240.
    m_view->setZoomTarget(std::nanf(""));
    EXPECT_EQ(m_view->zoomFactor(), 8.0);
    m_scheduler.advance(1.1);
    EXPECT_EQ(m_view->zoomFactor(), 10.0);
    EXPECT_EQ(m_view->diameterValue(), 240.0);

    m_view->captureTo(30.0, 0.5);
    m_scheduler.advance(0.6);
    EXPECT_EQ(m_view->captureValue(), 30.0);
    // A diameter animation stops a running capture animation where it stands.
    m_view->captureTo(40.0, 0.5);
    // Starting the diameter animation halts the capture animation at 30, short of 40.
    m_view->diameterTo(300.0, 0.5);
    m_scheduler.advance(0.6);
    EXPECT_EQ(m_view->captureValue(), 30.0);
    EXPECT_EQ(m_view->diameterValue(), 300.0);

    // The point carries zoom as x and capture as y; both animations run alongside the offset
    // animation.
    m_view->zoomCaptureTo(QPointF(6.0, 25.0), 0.2);
    m_view->offsetTo(QPointF(3.0, -2.0), 0.2);
    m_scheduler.advance(0.3);
    EXPECT_EQ(m_view->zoomFactor(), 6.0);
    EXPECT_EQ(m_view->captureValue(), 25.0);
    EXPECT_EQ(m_view->offset(), QPointF(3.0, -2.0));
    EXPECT_FALSE(m_view->isAnimationActive());
}

TEST_F(ZoomViewTest, PickFlashWashRisesToFullAtHalfAndFallsBack)
{
    // Each pair is a flash value and the wash it sets: full at 0.5, and zero from 1 on.
    const std::pair<float, double> steps[] = {{0.25f, 0.125}, {0.5f, 1.0}, {0.75f, 0.75}, {1.0f, 0.0}, {1.2f, 0.0}};
    for (const auto& [value, wash] : steps) {
        m_view->setSnapShotTarget(value);
        EXPECT_DOUBLE_EQ(m_renderer->alphaBlind(), wash) << value;
    }
    m_view->setSnapShotTarget(0.0f);
    bool finished = false;
    // A linear 0.19-second flash is near its peak at 0.09 seconds and runs its completion callback
    // once it ends.
    m_view->snapShotTo(1.2, 0.19, "linear", {[&] { finished = true; }, {}});
    m_scheduler.advance(0.09);
    EXPECT_GT(m_renderer->alphaBlind(), 0.9);
    m_scheduler.advance(0.15);
    EXPECT_EQ(m_renderer->alphaBlind(), 0.0);
    EXPECT_TRUE(finished);
}

TEST_F(ZoomViewTest, TheFlashDrawsOnlyFramesThatChangeTheWash)
{
    m_view->assignLayers();
    m_view->show();
    // Counts the draws that one flash step causes once events are processed, then resets the
    // count.
    const auto framesFor = [&](float value) {
        m_view->setSnapShotTarget(value);
        QCoreApplication::processEvents();
        const int drawn = m_renderer->draws;
        m_renderer->draws = 0;
        return drawn;
    };
    framesFor(0.0f);
    EXPECT_EQ(framesFor(0.5f), 1);
    EXPECT_EQ(framesFor(1.0f), 1);
    // 1.2 and then 0.0 leave the wash at 0, the same as after 1.0, so neither draws a frame.
    EXPECT_EQ(framesFor(1.2f), 0);
    EXPECT_EQ(framesFor(0.0f), 0);
}

TEST_F(ZoomViewTest, LayersComeAndGoWithTheRenderersSublayers)
{
    m_view->releaseLayers();
    EXPECT_FALSE(m_view->hasRootLayer());
    m_view->assignLayers();
    EXPECT_TRUE(m_view->hasRootLayer());
    EXPECT_TRUE(m_renderer->hasSublayers());
    m_view->releaseLayers();
    EXPECT_FALSE(m_renderer->hasSublayers());

    const int before = m_renderer->invalidations;
    m_view->initializeAppearance();
    m_view->setDebugging(true);
    // Each of the two calls invalidates the renderer once.
    EXPECT_EQ(m_renderer->invalidations, before + 2);
    EXPECT_TRUE(m_view->debugging());
}

} // namespace
