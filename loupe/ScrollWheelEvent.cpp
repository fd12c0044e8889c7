#include "loupe/ScrollWheelEvent.h"

#include "platform/ModifierFlags.h"

#include <QPointingDevice>
#include <QWheelEvent>

namespace {

// Qt's angle delta of one wheel notch, in eighths of a degree.
constexpr double kAnglePerNotch = 120.0;
// The device pixels one notch scrolls: X11 has no scroll acceleration, so a notch
// counted as one pixel would barely move the loupe.
constexpr double kPixelsPerNotch = 10.0;

int phaseOf(Qt::ScrollPhase phase)
{
    switch (phase) {
    case Qt::ScrollBegin:
        return ScrollWheelEvent::Began;
    case Qt::ScrollUpdate:
        return ScrollWheelEvent::Changed;
    case Qt::ScrollEnd:
        return ScrollWheelEvent::Ended;
    case Qt::ScrollMomentum:
    case Qt::NoScrollPhase:
        break;
    }
    return ScrollWheelEvent::None;
}

} // namespace

ScrollWheelEvent ScrollWheelEvent::fromWheelEvent(const QWheelEvent& event, double backingScale)
{
    ScrollWheelEvent scroll;
    scroll.phase = phaseOf(event.phase());
    scroll.modifierFlags = modifierflags::fromQt(event.modifiers());
    // A touchpad may report its distance as angles too (libinput on X11): still no notches.
    const bool touchpad = event.pointingDevice() && event.pointingDevice()->type() == QInputDevice::DeviceType::TouchPad;
    const bool angles = event.pixelDelta().isNull();
    const QPointF devicePixels = angles ? QPointF(event.angleDelta()) * (kPixelsPerNotch / kAnglePerNotch)
                                        : QPointF(event.pixelDelta());
    scroll.deltaX = devicePixels.x() / backingScale;
    scroll.deltaY = devicePixels.y() / backingScale;
    if ((event.modifiers() & Qt::AltModifier) && scroll.deltaY == 0) {
        scroll.deltaY = scroll.deltaX;
        scroll.deltaX = 0;
    }
    if (angles && !touchpad)
        scroll.notches = scroll.deltaY * backingScale / kPixelsPerNotch;
    return scroll;
}
