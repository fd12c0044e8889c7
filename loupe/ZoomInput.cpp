/*
 * Turns trackpad gestures, Qt native gestures and scroll events into value changes on one
 * NJZoomView; the view's zoom, capture and diameter control modes decide which value each input
 * moves. The do… methods are the gesture tap's entry points and honour ignoreAllInput, while
 * magnify, rotate, beginGesture and endGesture forward to the view's do…WithEvent unless
 * ignoreLocalGestures. Scrolls and magnify both end in processDelta, where Option swaps the zoom
 * and capture roles. Scrolling also keeps phase state, the time of the last scroll and a carry of
 * wheel notches, so whole notches step the zoom by whole units.
 */
#include "loupe/ZoomInput.h"

#include "loupe/NJZoomView.h"
#include "loupe/NJZoomViewDelegate.h"
#include "loupe/ScrollWheelEvent.h"

#include "foundation/Scheduler.h"
#include "platform/ModifierFlags.h"

#include <QNativeGestureEvent>

#include <algorithm>
#include <cmath>

namespace {

// Only magnify input uses this gain, and only when it drives the zoom; for example a magnification
// of 0.1 becomes zoomDelta(0.115).
constexpr double kPinchZoomGain = 1.15;

} // namespace

ZoomInput::ZoomInput(NJZoomView& view)
    : m_view(view)
{
}

void ZoomInput::doBeginGesture(const GestureEvent&)
{
    if (m_ignoreAllInput)
        return;
    m_gestureActive = true;
    // The update timer and animations stop before the gesture's deltas arrive; doEndGesture
    // restarts the timer.
    m_view.stopUpdateTimer();
    m_view.stopAllAnimations();
    if (m_view.m_delegate)
        m_view.m_delegate->gestureStarted();
}

void ZoomInput::doEndGesture(const GestureEvent&)
{
    if (m_ignoreAllInput)
        return;
    m_gestureActive = false;
    m_view.stopAllAnimations();
    m_view.startUpdateTimer();
    if (m_view.m_delegate)
        m_view.m_delegate->gestureEnded();
}

void ZoomInput::doMagnify(const GestureEvent& event)
{
    if (m_ignoreAllInput)
        return;
    // The magnification fills both axes, but processDelta reads only y.
    processDelta(QPointF(event.magnification, event.magnification), NJZoomView::MagnifyGestureControl,
                 (event.modifierFlags & modifierflags::kOption) != 0);
}

void ZoomInput::magnify(const GestureEvent& event)
{
    if (!m_ignoreLocalGestures)
        m_view.doMagnifyWithEvent(event);
}

void ZoomInput::rotate(const GestureEvent& event)
{
    if (!m_ignoreLocalGestures)
        m_view.doRotateWithEvent(event);
}

void ZoomInput::beginGesture(const GestureEvent& event)
{
    // The renderer is told even when the view's own gestures are ignored; only the forwarding
    // depends on ignoreLocalGestures.
    if (m_view.renderer())
        m_view.renderer()->gestureStarted();
    if (!m_ignoreLocalGestures)
        m_view.doBeginGestureWithEvent(event);
}

void ZoomInput::endGesture(const GestureEvent& event)
{
    if (m_view.renderer())
        m_view.renderer()->gestureEnded();
    if (!m_ignoreLocalGestures)
        m_view.doEndGestureWithEvent(event);
}

bool ZoomInput::nativeGesture(const QNativeGestureEvent& event)
{
    // Unlike beginGesture and the others, these paths call the view directly, without checking
    // ignoreLocalGestures.
    GestureEvent gesture;
    gesture.modifierFlags = modifierflags::fromQt(event.modifiers());
    switch (event.gestureType()) {
    case Qt::BeginNativeGesture:
        gesture.type = GestureEvent::BeginGesture;
        if (m_view.renderer())
            m_view.renderer()->gestureStarted();
        m_view.doBeginGestureWithEvent(gesture);
        return true;
    case Qt::EndNativeGesture:
        gesture.type = GestureEvent::EndGesture;
        if (m_view.renderer())
            m_view.renderer()->gestureEnded();
        m_view.doEndGestureWithEvent(gesture);
        return true;
    case Qt::ZoomNativeGesture:
        gesture.type = GestureEvent::Magnify;
        gesture.magnification = event.value();
        m_view.doMagnifyWithEvent(gesture);
        return true;
    case Qt::RotateNativeGesture:
        gesture.type = GestureEvent::Rotate;
        gesture.rotation = event.value();
        m_view.doRotateWithEvent(gesture);
        return true;
    default:
        // Gesture types with no mapping are reported as not handled.
        return false;
    }
}

void ZoomInput::scrollWheel(const ScrollWheelEvent& event)
{
    if (m_ignoreAllInput)
        return;
    // A phased scroll's end sharpens the zoom when the view asks for it.
    if (event.phase == ScrollWheelEvent::Ended && m_view.needsSharping())
        m_view.sharpenZoom();
    // A Began phase proves the device reports phases; from then on, the stopInertia check below
    // can drop events.
    if (event.phase == ScrollWheelEvent::Began)
        m_scrollPhaseSupport = true;
    if (event.phase == ScrollWheelEvent::Began || event.phase == ScrollWheelEvent::Changed) {
        m_inScrollPhase = true;
        // Animations and the timer stop only when the scroll drives at least one of the three
        // values.
        if (m_view.zoomControl() == NJZoomView::ScrollWheelControl
            || m_view.captureControl() == NJZoomView::ScrollWheelControl
            || m_view.diameterControl() == NJZoomView::ScrollWheelControl) {
            m_view.stopAllAnimations();
            m_view.stopUpdateTimer();
        }
        // A new phase lets values move again after a previous scroll met a rubber-band edge.
        m_view.m_values.clearStopInertia();
    }
    // Momentum after a value met the edge of its rubber band is ignored.
    if (m_view.stopInertia() && m_scrollPhaseSupport)
        return;
    m_lastScrollEvent = Scheduler::current().now();
    if (event.deltaY != 0 || event.deltaX != 0) {
        const bool alt = (event.modifierFlags & modifierflags::kOption) != 0;
        // The zoom is read before processDelta, so the notch step measures from where this scroll
        // started.
        const double zoomBefore = m_view.zoomFactor();
        // deltaY is positive when scrolling up; it is negated before it reaches the value rules.
        processDelta(QPointF(event.deltaX, -event.deltaY), NJZoomView::ScrollWheelControl, alt);
        if (event.notches != 0 && scrollDrivesZoom(alt))
            stepZoomByNotches(zoomBefore, event.notches);
    }
    m_view.startUpdateTimer();
    if (m_view.m_delegate)
        m_view.m_delegate->gestureStarted();
}

bool ZoomInput::scrollDrivesZoom(bool alt) const
{
    // With Option, processDelta feeds the zoom from the capture control's mode, so that mode
    // decides instead.
    const int mode = alt ? m_view.captureControl() : m_view.zoomControl();
    return mode == NJZoomView::ScrollWheelControl;
}

void ZoomInput::stepZoomByNotches(double zoomBefore, double notches)
{
    // A change of direction drops the carry: a carry of 0.6 followed by -0.3 leaves -0.3, not 0.3.
    if (m_notchCarry * notches < 0)
        m_notchCarry = 0;
    m_notchCarry += notches;
    // For example, two notches of 0.6 make a carry of 1.2, which gives one whole step and leaves
    // 0.2.
    const double whole = std::trunc(m_notchCarry);
    if (whole == 0)
        return;
    m_notchCarry -= whole;
    // Scrolling up zooms out.
    const double target = std::round(zoomBefore) - whole;
    const double zoom = m_view.zoomFactor();
    // Zooming in, the result is never below the zoom processDelta already reached and never above
    // the maximum; zooming out, never above it and never below the minimum.
    const double stepped = whole < 0 ? std::max(zoom, std::min(target, m_view.maxZoomFactor()))
                                     : std::min(zoom, std::max(target, m_view.minZoomFactor()));
    // If the scroll already moved the zoom past the target, the redraw is skipped.
    if (stepped == zoom)
        return;
    m_view.setZoomFactor(stepped);
    m_view.setNeedsDisplay();
}

void ZoomInput::processDelta(const QPointF& delta, int mode, bool alt)
{
    const double d = delta.y();
    if (d == 0)
        return;
    const bool scroll = mode == NJZoomView::ScrollWheelControl;
    const double scale = m_view.windowBackingScaleFactor();
    // Without Option the capture control takes the delta when its mode matches; with Option, the
    // zoom control's mode picks capture.
    if ((!alt && m_view.captureControl() == mode) || (alt && m_view.zoomControl() == mode))
        m_view.captureDelta(scroll ? scale * d / (m_view.zoomFactor() * m_view.captureValue()) : d);
    if (m_view.diameterControl() == mode)
        m_view.diameterDelta(scroll ? scale * d / m_view.diameterValue() : d);
    if ((!alt && m_view.zoomControl() == mode) || (alt && m_view.captureControl() == mode))
        m_view.zoomDelta(scroll ? scale * d / (m_view.zoomFactor() * m_view.captureValue()) : d * kPinchZoomGain);
}
