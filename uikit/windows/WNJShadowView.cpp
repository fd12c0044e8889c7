/*
 * Paints the shadow panel: a blurred rounded shadow, cached per size, and then a copy of the
 * linked window's background. Until that window is exposed, the panel clears itself and draws
 * nothing.
 */
#include "uikit/windows/WNJShadowView.h"

#include "uikit/views/ImageBlur.h"
#include "uikit/windows/WNJShadowWindow.h"

#include <QPainter>
#include <QPainterPath>

WNJShadowView::WNJShadowView(WNJShadowWindow* linkedWindow, QWidget* parent)
    : QWidget(parent)
    , m_linkedWindow(linkedWindow)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

const QImage& WNJShadowView::shadowImage()
{
    // The blur is recomputed only when the view's size has changed since the last render.
    if (m_shadow.size() == size())
        return m_shadow;
    const double margin = WNJShadowWindow::kShadowMargin;
    QImage casting(size(), QImage::Format_ARGB32_Premultiplied);
    casting.fill(Qt::transparent);
    {
        QPainter painter(&casting);
        painter.setRenderHint(QPainter::Antialiasing);
        // The casting shape is 100 pt shorter than the panel: 50 below, 50 above in
        // the panel's upward frame, which leaves it 15 pt short of the window's bottom.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(margin, margin, width() - 2 * margin, height() - 2 * margin), kCastingRadius,
                             kCastingRadius);
        painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, kShadowAlpha));
    }
    m_shadow = imageblur::blurred(casting, kShadowBlur);
    return m_shadow;
}

void WNJShadowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With Source mode, the transparent fill replaces any leftover pixels instead of blending over
    // them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    // This keeps the shadow from appearing before its window's content does.
    if (m_linkedWindow && !m_linkedWindow->isExposed())
        return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, shadowImage());
    if (!m_linkedWindow)
        return;
    const double margin = WNJShadowWindow::kShadowMargin;
    const double top = WNJShadowWindow::kShadowTopMargin;
    // On a 300-pt-high panel, the copy of the window's background runs from y 35 to 250.
    m_linkedWindow->fillWindowBackground(painter, QRectF(margin, top, width() - 2 * margin, height() - margin - top));
}
