/*
 * An image button that shows a named image, its "-hover" variant while the pointer is over it, and
 * a "-pressed" variant while it is down. Hover is recomputed from the cursor position on show,
 * move and resize, because these change what lies under the pointer without enter or leave events;
 * it is cleared on hide. Enter and leave events change hover only while the window is visible. A
 * press goes to the clicked handler instead of QAbstractButton's own handling, and both the press
 * and the release are accepted.
 */
#include "uikit/shortcuts/NJRolloverButton.h"

#include "uikit/application/NamedImage.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

NJRolloverButton::NJRolloverButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // WA_Hover makes Qt repaint the widget when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
}

void NJRolloverButton::setImageName(const QString& name)
{
    m_imageName = name;
    updateNamedImage();
}

void NJRolloverButton::setHovering(bool hovering)
{
    // Show, move and resize call this often; the early return keeps the images from being reloaded
    // when nothing changed.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    updateNamedImage();
}

void NJRolloverButton::setIsFocusable(bool focusable)
{
    m_isFocusable = focusable;
    setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
}

void NJRolloverButton::updateNamedImage()
{
    // Grown with the text where the user's font settings make it larger.
    m_image = scaledNamedImage(m_hovering ? m_imageName + QStringLiteral("-hover") : m_imageName, this);
    // Without a pressed image the alternate image stays as it was.
    const QPixmap pressed = scaledNamedImage(m_imageName + QStringLiteral("-pressed"), this);
    // A missing pressed image gives a null pixmap.
    if (!pressed.isNull())
        m_alternateImage = pressed;
    update();
}

void NJRolloverButton::updateHoverState()
{
    // A hidden button never counts as hovered. The cursor's global position is mapped into the
    // button's own coordinates before the test.
    setHovering(isVisible() && rect().contains(mapFromGlobal(QCursor::pos())));
}

QSize NJRolloverButton::sizeHint() const
{
    // The hint uses the device-independent size: a 40×40-pixel image at a ratio of 2 hints 20×20.
    // Without an image the hint is an invalid size.
    return m_image.isNull() ? QSize() : m_image.deviceIndependentSize().toSize();
}

void NJRolloverButton::paintEvent(QPaintEvent*)
{
    // The alternate image is used only while the button is down and only if one was loaded.
    const QPixmap& shown = isDown() && !m_alternateImage.isNull() ? m_alternateImage : m_image;
    if (shown.isNull())
        return;
    QPainter painter(this);
    const QSizeF size = shown.deviceIndependentSize();
    // The image is centered: a 20-point image in a 24-point-wide button starts at x = 2. The whole
    // pixmap is drawn as the source.
    painter.drawPixmap(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), shown,
                       QRectF(shown.rect()));
}

void NJRolloverButton::mousePressEvent(QMouseEvent* event)
{
    // The handler replaces the button's own click handling.
    if (m_clickedHandler)
        m_clickedHandler(event);
    // The press is accepted without calling QAbstractButton, so the base class's own press
    // handling does not run.
    event->accept();
}

void NJRolloverButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void NJRolloverButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // Enter events while the window is hidden are ignored; showEvent recomputes hover from the
    // cursor instead.
    if (window()->isVisible())
        setHovering(true);
}

void NJRolloverButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (window()->isVisible())
        setHovering(false);
}

void NJRolloverButton::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    updateHoverState();
}

void NJRolloverButton::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    setHovering(false);
}

void NJRolloverButton::moveEvent(QMoveEvent* event)
{
    QAbstractButton::moveEvent(event);
    updateHoverState();
}

void NJRolloverButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    updateHoverState();
}
