/*
 * A Qt widget that holds the loupe's lens values (zoom factor, capture, diameter and offset),
 * takes the input that changes them and hands painting to a renderer it owns. Every direct setter
 * stops running animations, writes into m_values, then calls updateInternalValues, which
 * recomputes the derived values and tells the renderer unless a silent setter is running. Animated
 * changes go through keyed targets: the animation machinery calls the setXTarget methods, which
 * apply a frame only while that key's animation is active and clamp it through the constrainted
 * methods. Wheel and native gesture events go to m_input, and the delta methods scale the current
 * values with rubber-band resistance past their limits. Rubber pull, high-precision zoom and layer
 * management are forwarded to helper members and the renderer.
 */
#include "loupe/NJZoomView.h"

#include "loupe/NJZoomViewDelegate.h"
#include "loupe/ScrollWheelEvent.h"
#include "uikit/application/NJApplication.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Length of the animation in sharpenZoom that snaps a fractional zoom factor to a whole one.
constexpr double kSharpenDuration = 0.2;
constexpr const char* kEaseOutCubic = "easeOutCubic";

// True for integral values such as 2.0 and false for 2.5; NaN never equals itself, so it is never
// whole.
bool isWhole(double value)
{
    return value == std::trunc(value);
}

// One offset component within half the captured side.
double constrainedComponent(double component, double size)
{
    const double half = size * 0.5;
    // Positive components stop half a unit earlier before truncation: for size 10 the limit is 4
    // for positive and 5 for negative components, so 7 becomes 4 and -7 becomes -5; for size 9
    // both limits are 4.
    const double limit = std::trunc(component > 0 ? half - 0.5 : half);
    return std::fabs(component) > limit ? std::copysign(limit, component) : component;
}

} // namespace

NJZoomView::NJZoomView(const QRect& frame, QWidget* parent)
    : NJAnimatedView(parent)
{
    // The control mode is set before the animation keys are registered and before the root layer,
    // so the constraint methods can be used as soon as construction ends.
    setGeometry(frame);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setNormalControlMode();
    // These keys are registered before animateKey is called for them.
    for (const char* key : {kSnapShotTargetKey, kCaptureTargetKey, kZoomTargetKey, kDiameterTargetKey, kOffsetTargetKey})
        addAnimationForKey(key);
    assignRootLayer();
    initializeAppearance();
}

NJZoomView::~NJZoomView()
{
    // The rubber pull is stopped first so it does not tick while members are being torn down.
    stopRubberPull();
    setCapturedImg(QImage());
}

// Values --------------------------------------------------------------------------------

void NJZoomView::setZoomFactor(double zoom)
{
    // Stopping first keeps a running animation from writing its next frame over the explicit
    // value; it also clears m_sharpening before recompute reads it.
    stopAllAnimations();
    m_values.setZoomFactor(zoom);
    // The cause tells recompute which of the three values was set directly.
    updateInternalValues(ZoomSet);
}

void NJZoomView::setSilentlyZoomFactor(double zoom)
{
    // The flag suppresses only the renderer notification in updateInternalValues and is cleared
    // again once the setter returns.
    m_noChangeNotification = true;
    setZoomFactor(zoom);
    m_noChangeNotification = false;
}

void NJZoomView::setCaptureValue(double capture)
{
    stopAllAnimations();
    m_values.setCaptureValue(capture);
    updateInternalValues(CaptureSet);
}

void NJZoomView::setSilentlyCaptureValue(double capture)
{
    m_noChangeNotification = true;
    setCaptureValue(capture);
    m_noChangeNotification = false;
}

void NJZoomView::setDiameterValue(double diameter)
{
    stopAllAnimations();
    m_values.setDiameterValue(diameter);
    updateInternalValues(DiameterSet);
}

void NJZoomView::setOffset(const QPointF& offset)
{
    // Only the offset animation is stopped; zoom, capture and diameter animations keep running.
    stopAnimationForKey(kOffsetTargetKey);
    m_offset = constraintedOffset(offset);
}

double NJZoomView::constraintedZoomFactor(double zoom) const
{
    // The flag passed is true for a magnify gesture, or for a wheel with scroll phases; a wheel
    // without phases passes false.
    return m_values.clampedZoomFactor(zoom, m_zoomControl == MagnifyGestureControl
                                                || (m_zoomControl == ScrollWheelControl && m_input.scrollPhaseSupport()));
}

double NJZoomView::constraintedCapture(double capture) const
{
    return m_values.clampedCapture(capture, m_captureControl == MagnifyGestureControl
                                             || (m_captureControl == ScrollWheelControl && m_input.scrollPhaseSupport()));
}

double NJZoomView::constraintedDiameter(double diameter) const
{
    // Any control ordered after ScrollWheelControl also counts as hard.
    const bool hard =
        (m_diameterControl == ScrollWheelControl && !m_input.scrollPhaseSupport()) || m_diameterControl > ScrollWheelControl;
    return m_values.clampedDiameter(diameter, !hard);
}

QPointF NJZoomView::constraintedOffset(const QPointF& offset) const
{
    // Each axis is limited by the captured image's size in points.
    const QSizeF size = m_captured.pointSize();
    return {constrainedComponent(offset.x(), size.width()), constrainedComponent(offset.y(), size.height())};
}

void NJZoomView::updateInternalValues(int cause)
{
    // Sharpening is passed on so recompute can treat the snap animation differently from other
    // changes.
    m_values.recompute(cause, m_sharpening);
    // m_renderer may be unset; values still change without it.
    if (!m_noChangeNotification && m_renderer)
        m_renderer->lensAttributeChanged();
}

// Control modes -------------------------------------------------------------------------

void NJZoomView::setSwitchedControls(bool switched)
{
    // Repeating the current setting does nothing, so the control assignments are not redone.
    if (switched == m_switchedControls)
        return;
    m_switchedControls = switched;
    if (switched)
        setReverseControlMode();
    else
        setNormalControlMode();
}

void NJZoomView::setNormalControlMode()
{
    m_captureControl = ScrollWheelControl;
    m_diameterControl = NoControl;
    m_zoomControl = MagnifyGestureControl;
}

void NJZoomView::setReverseControlMode()
{
    // The diameter control stays as it was; only capture and zoom swap.
    m_captureControl = MagnifyGestureControl;
    m_zoomControl = ScrollWheelControl;
}

void NJZoomView::resetModifyState()
{
    // A repaint is requested only when leaving a modify state, since the drawing depends on that
    // state.
    if (m_modifyState != ModifyNone)
        setNeedsDisplay();
    m_modifyState = ModifyNone;
}

void NJZoomView::setDebugging(bool debugging)
{
    m_debugging = debugging;
    // Besides repainting, the renderer's layer stack is invalidated so its layers are rebuilt with
    // the new setting.
    setNeedsDisplay();
    if (m_renderer)
        m_renderer->inValidateLayerStack();
}

// Captured image ------------------------------------------------------------------------

void NJZoomView::setCapturedImg(const QImage& image)
{
    // A null image has no size to scale.
    m_captured.setImage(image, image.isNull() ? 1.0 : windowBackingScaleFactor());
}

std::optional<Color> NJZoomView::centerColor()
{
    // The colour is read from the captured image at the current lens offset.
    return m_captured.centerColor(m_offset);
}

// Collaborators and layers --------------------------------------------------------------

void NJZoomView::setRenderer(std::unique_ptr<QVLensBase> renderer)
{
    // Move assignment destroys any previous renderer; the new one gets sublayers only through
    // assignLayers.
    m_renderer = std::move(renderer);
}

void NJZoomView::assignRootLayer()
{
    // This flag gates paintEvent: while it is false nothing is drawn.
    m_rootLayer = true;
}

void NJZoomView::assignLayers()
{
    // Both steps are skipped when already done, so calling this repeatedly is harmless.
    if (!m_rootLayer)
        assignRootLayer();
    if (m_renderer && !m_renderer->hasSublayers())
        m_renderer->addAllSubLayers();
}

void NJZoomView::releaseLayers()
{
    if (m_renderer && m_renderer->hasSublayers())
        m_renderer->removeAllSubLayers();
    // After this, paintEvent draws nothing until assignLayers runs again.
    m_rootLayer = false;
}

void NJZoomView::setNeedsDisplay(bool)
{
    // The argument is ignored; Qt schedules a repaint of the whole widget.
    update();
}

void NJZoomView::initializeAppearance()
{
    const NJApplication* application = NJApplication::sharedApplication();
    // 0 in dark mode, otherwise 1; without an application the light value is used.
    m_backgroundColorBase = application && application->darkMode() ? 0.0 : 1.0;
    if (m_renderer)
        m_renderer->inValidateLayerStack();
}

void NJZoomView::viewDidChangeBackingProperties()
{
    // The new factor is stored first so that event() stops calling this once the scale factors
    // match.
    m_scaleFactor = windowBackingScaleFactor();
    // Without a delegate the offset returns to the origin; either way it is clamped to the
    // captured image.
    setOffset(m_delegate ? m_delegate->offsetFromLastCenter() : QPointF());
    // storeZoomFactor re-clamps the zoom without the animation stop and recompute that
    // setZoomFactor would do.
    m_values.storeZoomFactor(constraintedZoomFactor(m_values.zoomFactor()));
    if (m_renderer)
        m_renderer->updateLayerBacking();
}

double NJZoomView::windowBackingScaleFactor() const
{
    return devicePixelRatioF();
}

bool NJZoomView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::NativeGesture:
        // A gesture consumed by m_input returns at once and never reaches the base class.
        if (nativeGestureEvent(*static_cast<QNativeGestureEvent*>(event)))
            return true;
        break;
    case QEvent::Show:
    case QEvent::ParentChange:
    case QEvent::ScreenChangeInternal:
        // Show, reparenting and screen changes can change the device pixel ratio; the backing is
        // redone only when it differs from the stored factor.
        if (windowBackingScaleFactor() != m_scaleFactor)
            viewDidChangeBackingProperties();
        break;
    default:
        break;
    }
    return NJAnimatedView::event(event);
}

void NJZoomView::paintEvent(QPaintEvent*)
{
    // With no root layer or renderer nothing is painted.
    if (!m_rootLayer || !m_renderer)
        return;
    QPainter painter(this);
    m_renderer->draw(painter);
}

// Input ---------------------------------------------------------------------------------

void NJZoomView::doRotateWithEvent(const GestureEvent&) {}

void NJZoomView::doBeginGestureWithEvent(const GestureEvent& event)
{
    m_input.doBeginGesture(event);
}

void NJZoomView::doEndGestureWithEvent(const GestureEvent& event)
{
    m_input.doEndGesture(event);
}

void NJZoomView::doMagnifyWithEvent(const GestureEvent& event)
{
    m_input.doMagnify(event);
}

void NJZoomView::magnifyWithEvent(const GestureEvent& event)
{
    m_input.magnify(event);
}

void NJZoomView::rotateWithEvent(const GestureEvent& event)
{
    m_input.rotate(event);
}

void NJZoomView::beginGestureWithEvent(const GestureEvent& event)
{
    m_input.beginGesture(event);
}

void NJZoomView::endGestureWithEvent(const GestureEvent& event)
{
    m_input.endGesture(event);
}

bool NJZoomView::nativeGestureEvent(const QNativeGestureEvent& event)
{
    return m_input.nativeGesture(event);
}

void NJZoomView::wheelEvent(QWheelEvent* event)
{
    // Wheel deltas are converted using the device pixel ratio; accepting the event keeps Qt from
    // passing it on to the parent widget.
    scrollWheel(ScrollWheelEvent::fromWheelEvent(*event, windowBackingScaleFactor()));
    event->accept();
}

void NJZoomView::scrollWheel(const ScrollWheelEvent& event)
{
    m_input.scrollWheel(event);
}

void NJZoomView::processDelta(const QPointF& delta, int mode, bool alt)
{
    m_input.processDelta(delta, mode, alt);
}

namespace {

// The resistance beyond a limit: 1 inside, falling towards 0 at the band's edge, and
// applied squared.
double resisted(double delta, double value, double low, double high, double lowRubber, double highRubber)
{
    // Only a push further outward is resisted: a positive delta above high or a negative delta
    // below low. Pulling back toward the range passes through unchanged.
    double factor = 1.0;
    if (delta > 0 && value > high)
        factor = 1.0 - (value - high) / highRubber;
    if (delta < 0 && value < low)
        factor = 1.0 - (low - value) / lowRubber;
    // Resistance scales by factor squared: delta 0.1 at value 12 with high 10 and highRubber 8
    // gives factor 0.75 and an effective 0.05625.
    return factor == 1.0 ? delta : factor * delta * factor;
}

} // namespace

void NJZoomView::zoomDelta(double delta)
{
    // The modify state stays set until resetModifyState, which sharpening's finish calls.
    m_modifyState = ModifyZoom;
    const double effective =
        resisted(delta, zoomFactor(), minZoomFactor(), maxZoomFactor(), minRubberPixels(), maxRubberPixels());
    // The change is multiplicative: zoom 4 with an effective delta of 0.05 becomes 4.2.
    setZoomFactor(zoomFactor() * (1.0 + effective));
    setNeedsDisplay();
}

void NJZoomView::captureDelta(double delta)
{
    m_modifyState = ModifyCapture;
    // The zoom is re-clamped under the current control mode before capture changes, since
    // shrinking capture reads the zoom.
    m_values.storeZoomFactor(constraintedZoomFactor(m_values.zoomFactor()));
    const double effective = resisted(delta, captureValue(), minCaptureValue(), maxCaptureValue(),
                                      minRubberPixels(), maxRubberPixels());
    // Shrinking starts from diameter divided by zoom instead of the current capture: diameter 200
    // at zoom 4 gives base 50, and a delta of -0.1 inside the limits gives 45.
    const double base = delta < 0 ? diameterValue() / zoomFactor() : captureValue();
    setCaptureValue(base * (1.0 + effective));
    setNeedsDisplay();
}

void NJZoomView::diameterDelta(double delta)
{
    m_modifyState = ModifyDiameter;
    // Diameter changes get no rubber-band resistance here; setDiameterValue does the clamping.
    setDiameterValue(diameterValue() * (1.0 + delta));
    setNeedsDisplay();
}

// Animations ----------------------------------------------------------------------------

void NJZoomView::zoomTo(double zoom, double duration)
{
    // The short overloads use the stored easing and no callbacks.
    zoomTo(zoom, duration, m_zoomEasing, {});
}

void NJZoomView::zoomTo(double zoom, double duration, const EasingName& easing, const AnimationCallbacks& callbacks)
{
    // The target is recorded in m_values before the animation starts.
    m_values.aimZoom(zoom);
    animateKey(kZoomTargetKey, QVariant(static_cast<float>(zoom)), duration, easing, callbacks);
}

void NJZoomView::captureTo(double capture, double duration)
{
    captureTo(capture, duration, m_captureEasing, {});
}

void NJZoomView::captureTo(double capture, double duration, const EasingName& easing,
                           const AnimationCallbacks& callbacks)
{
    animateKey(kCaptureTargetKey, QVariant(static_cast<float>(capture)), duration, easing, callbacks);
}

void NJZoomView::zoomCaptureTo(const QPointF& zoomCapture, double duration)
{
    zoomCaptureTo(zoomCapture, duration, m_captureEasing, {});
}

void NJZoomView::zoomCaptureTo(const QPointF& zoomCapture, double duration, const EasingName& easing,
                               const AnimationCallbacks& callbacks)
{
    animateKey(kZoomCaptureTargetKey, QVariant(zoomCapture), duration, easing, callbacks);
}

void NJZoomView::diameterTo(double diameter, double duration)
{
    // Diameter animations use the capture easing.
    diameterTo(diameter, duration, m_captureEasing, {});
}

void NJZoomView::diameterTo(double diameter, double duration, const EasingName& easing,
                            const AnimationCallbacks& callbacks)
{
    m_values.aimDiameter();
    // The capture animation is stopped so its frames stop writing capture while the diameter
    // animates.
    stopAnimationForKey(kCaptureTargetKey);
    animateKey(kDiameterTargetKey, QVariant(static_cast<float>(diameter)), duration, easing, callbacks);
}

void NJZoomView::offsetTo(const QPointF& offset, double duration)
{
    // The running offset animation is replaced; offsets always ease out cubically, without
    // callbacks.
    stopAnimationForKey(kOffsetTargetKey);
    animateKey(kOffsetTargetKey, QVariant(offset), duration, kEaseOutCubic);
}

void NJZoomView::snapShotTo(double value, double duration, const EasingName& easing,
                            const AnimationCallbacks& callbacks)
{
    animateKey(kSnapShotTargetKey, QVariant(static_cast<float>(value)), duration, easing, callbacks);
}

void NJZoomView::stopAllAnimations()
{
    // Any stop of all animations also ends sharpening.
    m_sharpening = false;
    NJAnimatedView::stopAllAnimations();
}

bool NJZoomView::needsSharping() const
{
    // Only a fractional zoom factor needs snapping.
    return !isWhole(zoomFactor());
}

void NJZoomView::finishSharpening()
{
    m_sharpening = false;
    resetModifyState();
}

void NJZoomView::sharpenZoom()
{
    // The scroll phase is ended and all animations stopped before m_sharpening is set, because
    // stopping clears it.
    m_input.endScrollPhase();
    stopAllAnimations();
    m_sharpening = true;
    if (!needsSharping()) {
        finishSharpening();
        return;
    }
    const auto finish = [this] { finishSharpening(); };
    // The rounded zoom is clamped as well, so 3.6 animates to 4 unless 4 lies outside the limits;
    // both callbacks end sharpening and reset the modify state.
    zoomTo(constraintedZoomFactor(std::round(zoomFactor())), kSharpenDuration, kEaseOutCubic, {finish, finish});
}

// Animated targets ----------------------------------------------------------------------

float NJZoomView::zoomTarget() const
{
    return static_cast<float>(zoomFactor());
}

void NJZoomView::setZoomTarget(float zoom)
{
    // Frames that arrive after the animation stopped, or that are NaN, are ignored.
    if (!animationActiveForKey(kZoomTargetKey) || std::isnan(zoom))
        return;
    // storeZoomFactor is used instead of setZoomFactor, whose stop of all animations would cut
    // this animation short.
    m_values.storeZoomFactor(constraintedZoomFactor(zoom));
    updateInternalValues(ZoomAnimated);
    setNeedsDisplay();
}

float NJZoomView::captureTarget() const
{
    return static_cast<float>(captureValue());
}

void NJZoomView::setCaptureTarget(float capture)
{
    if (!animationActiveForKey(kCaptureTargetKey) || std::isnan(capture))
        return;
    m_values.storeCaptureValue(constraintedCapture(capture));
    updateInternalValues(CaptureAnimated);
    setNeedsDisplay();
}

QPointF NJZoomView::zoomCaptureTarget() const
{
    // x carries the zoom factor and y the capture value.
    return {zoomFactor(), captureValue()};
}

void NJZoomView::setZoomCaptureTarget(const QPointF& zoomCapture)
{
    if (!animationActiveForKey(kZoomCaptureTargetKey) || std::isnan(zoomCapture.x()) || std::isnan(zoomCapture.y()))
        return;
    m_values.storeZoomFactor(constraintedZoomFactor(zoomCapture.x()));
    m_values.storeCaptureValue(constraintedCapture(zoomCapture.y()));
    // A combined frame is recomputed as a zoom animation.
    updateInternalValues(ZoomAnimated);
    setNeedsDisplay();
}

float NJZoomView::diameterTarget() const
{
    return static_cast<float>(diameterValue());
}

void NJZoomView::setDiameterTarget(float diameter)
{
    if (!animationActiveForKey(kDiameterTargetKey) || std::isnan(diameter))
        return;
    m_values.storeDiameterValue(constraintedDiameter(diameter));
    updateInternalValues(DiameterAnimated);
    setNeedsDisplay();
}

QPointF NJZoomView::offsetTarget() const
{
    return m_offset;
}

void NJZoomView::setOffsetTarget(const QPointF& offset)
{
    // Offset frames are applied as given, with no activity check and no clamping.
    m_offset = offset;
    setNeedsDisplay();
}

float NJZoomView::snapShotTarget() const
{
    // With no renderer the wash reads as 0.
    return m_renderer ? static_cast<float>(m_renderer->alphaBlind()) : 0.0f;
}

void NJZoomView::setSnapShotTarget(float value)
{
    // v = 0.25 gives alpha 0.125, v = 0.5 gives 1 and v = 0.75 gives 0.75.
    const float v = std::clamp(value, 0.0f, 1.0f);
    // Rises to full white at 0.5 and falls back to none at 1.0.
    const double alpha = v < 0.5f ? std::pow(2.0 * v, 3.0) : 1.0 - std::pow(2.0 * (v - 0.5), 2.0);
    // The flash's last frames (past 1.0) and its reset leave the wash as it is: no frame.
    if (!m_renderer || alpha == m_renderer->alphaBlind())
        return;
    m_renderer->setAlphaBlind(alpha);
    setNeedsDisplay();
}

// Rubber-band pull-back -----------------------------------------------------------------

void NJZoomView::startRubberPull()
{
    m_rubberPull.start();
}

void NJZoomView::stopRubberPull()
{
    m_rubberPull.stop();
}

void NJZoomView::timerAction()
{
    // Each timer tick advances the rubber-band pull-back by one step.
    m_rubberPull.tick();
}

void NJZoomView::rubberDrag()
{
    m_rubberPull.pull();
}

// High-precision zoom -------------------------------------------------------------------

int NJZoomView::HiDPIState() const
{
    // The high-precision zoom methods below all forward to m_highPrecision, which owns that state.
    return m_highPrecision.state();
}

void NJZoomView::setHiDPIState(int state)
{
    m_highPrecision.setState(state);
}

bool NJZoomView::HiDPIActive() const
{
    return m_highPrecision.active();
}

QPointF NJZoomView::preHiDPIValues() const
{
    return m_highPrecision.savedValues();
}

double NJZoomView::preHiDPIMaxZoom() const
{
    return m_highPrecision.savedMaxZoom();
}

bool NJZoomView::canActivateHiDPIZoom() const
{
    return m_highPrecision.canActivate();
}

bool NJZoomView::canDeactivateHiDPIZoom() const
{
    return m_highPrecision.canDeactivate();
}

void NJZoomView::activeHiDPIZoom(Completion completion)
{
    m_highPrecision.activate(std::move(completion));
}

void NJZoomView::deactiveHiDPIZoom(Completion completion)
{
    m_highPrecision.deactivate(std::move(completion));
}

void NJZoomView::resetHiDPIZoom()
{
    m_highPrecision.reset();
}

void NJZoomView::notifyDelegateCheckHiDPIMode()
{
    // Without a delegate nothing is notified.
    if (m_delegate)
        m_delegate->checkHiDPIMode();
}
