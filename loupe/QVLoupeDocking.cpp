/*
 * Sets the loupe beside a host window as a preview that takes no clicks, and takes it away again.
 * dockToWindow picks the host's edge facing the wider side of the screen, magnifies the middle of
 * that edge, and on the first dock shows the window clear and fades it in after the current event.
 * Each call then shifts the zoom view within the window and keepBeside moves the window so the
 * visible outline stays off the host. unDockWindow puts the view back and hides the loupe.
 */
#include "loupe/QVLoupeDocking.h"

#include "loupe/NJZoomView.h"
#include "loupe/QVLensBase.h"
#include "loupe/QVLensWindow.h"
#include "loupe/QVLoupeController.h"
#include "loupe/QVMouseFollower.h"

#include "foundation/Scheduler.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "uikit/animation/NJAnimationGroup.h"
#include "uikit/application/NJApplication.h"

#include <algorithm>
#include <cmath>

namespace {

// How far the loupe reaches over the docking window's edge, and where the lens sits.
constexpr double kRightDockOverlap = 80;
constexpr double kLeftDockOverlap = 120;
constexpr double kLensShift = 12;
constexpr double kVerticalLift = 155;

} // namespace

QVLoupeDocking::QVLoupeDocking(QVLoupeController& loupe)
    : m_loupe(loupe)
{
}

void QVLoupeDocking::dockToWindow(QWidget* host)
{
    if (!host)
        return;
    QVLensWindow& loupeWindow = m_loupe.window();
    NJZoomView& view = m_loupe.zoomView();
    NJApplication* app = NJApplication::sharedApplication();
    const QRectF w = app->platform().screens().coordinates().toGlobal(QRectF(host->frameGeometry()));
    const QRectF s = app->getScreenFromMousePoint(w.center()).value_or(ScreenInfo {}).frame;
    const double loupeWidth = loupeWindow.width();
    const double diameter = view.diameterValue();

    double loupeX = 0;
    double pickedX = 0;
    double shift = 0;
    // The right edge when the gap to the host's left is at most half the free width: on a 1920
    // wide screen at 0, a host at 200 and 800 wide gives 200 against 560, so the loupe goes right
    // at 1000 - 80 = 920.
    const bool rightEdge = w.x() - s.x() <= (s.width() - w.width()) / 2;
    if (rightEdge) {
        loupeX = w.x() + w.width() - kRightDockOverlap;
        pickedX = w.x() + w.width();
        shift = -(loupeWidth - diameter) / 2 + kLensShift;
    } else {
        loupeX = w.x() - view.width() + kLeftDockOverlap;
        pickedX = w.x();
        shift = (loupeWidth - diameter) / 2 - kLensShift;
    }
    // The point magnified is the middle of the chosen edge.
    const QPointF picked(pickedX, w.y() + w.height() / 2);
    const QPointF pickedTopLeft = CustomWindow::pointToScreenPosition(picked);

    if (!isWindowDocked()) {
        // Made clear before showing so the window does not flash before it is drawn.
        NJAnimationGroup::setWidgetOpacity(&loupeWindow, 0);
        NJAnimationGroup::setWidgetOpacity(&view, 0);
        m_parent = host;
        m_loupe.showWindow(false);
        view.assignLayers();
        view.setOffset(QPointF());
        m_loupe.mouse().setMouseFollow(false);
        m_loupe.renderer()->setLensCenter(picked);
        m_loupe.renderer()->redrawAll();
        // The first capture sets the place; refreshLoupe recaptures there at the normal size, so
        // the second restores the largest capture.
        m_loupe.updateCaptureImage(pickedTopLeft, view.maxCaptureRubberValue());
        m_loupe.refreshLoupe();
        m_loupe.updateCaptureImage(pickedTopLeft, view.maxCaptureRubberValue());
        loupeWindow.setOriginLocation(QPointF(loupeX, w.y() - loupeWindow.height() / 2.0 + kVerticalLift));
        // The zoom view stays clear until the docking window fades it in.
        QPointer<QVLensWindow> shown(&loupeWindow);
        // QPointer skips the fade-in if the window is gone before it runs.
        Scheduler::current().post([shown] {
            if (shown)
                NJAnimationGroup::setWidgetOpacity(shown, 1.0);
        });
    }
    m_loupe.renderer()->inValidateLayerStack();
    view.setNeedsDisplay(true);
    // Limits the shift within the window: with width 400 and diameter 184 the right-edge shift is
    // -108 + 12 = -96, inside the floor of 80 - 200 = -120.
    const double clamped =
        shift >= 0 ? std::min(shift, loupeWidth / 2 - kLeftDockOverlap) : std::max(shift, kRightDockOverlap - loupeWidth / 2);
    view.move(static_cast<int>(clamped), 0);
    // Clicks on the preview go nowhere.
    view.setAttribute(Qt::WA_TransparentForMouseEvents, true);
    keepBeside(w, rightEdge, loupeX);
    m_loupe.updateWindowShape();
}

void QVLoupeDocking::keepBeside(const QRectF& host, bool rightEdge, double loupeX)
{
    // The lens and its info box grow with the zoom and the text: placed over the edge
    // they would cover the window's toolbar, labels and controls.
    QVLensWindow& loupeWindow = m_loupe.window();
    const QRectF shown = m_loupe.visibleOutline().boundingRect();
    // The window is moved until the outline's near side clears the host's edge, rounded outward to
    // whole points; the vertical place stays.
    const double x = rightEdge ? std::ceil(std::max(loupeX, host.right() - shown.left()))
                               : std::floor(std::min(loupeX, host.left() - shown.right()));
    loupeWindow.setFrameOrigin(QPointF(x, loupeWindow.frame().y()));
}

void QVLoupeDocking::unDockWindow()
{
    // Only a docked loupe is restored and hidden; mouse following is switched back on in every
    // case.
    if (isWindowDocked()) {
        m_parent = nullptr;
        NJZoomView& view = m_loupe.zoomView();
        view.move(0, 0);
        NJAnimationGroup::setWidgetOpacity(&view, 1.0);
        view.setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_loupe.orderOut();
        m_loupe.updateWindowShape();
    }
    m_loupe.mouse().setMouseFollow(true);
}
