/*
 * Paints a rounded swatch of one colour. A checkerboard goes down first and the colour over it, so
 * a translucent colour lets the squares through. An outline picked to stand out on the palette's
 * ground goes on last.
 */
#include "overlay/NJColorPreview.h"

#include "uikit/application/ThemeColors.h"
#include "uikit/views/ViewAdditions.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kCheckerSide = 8;
constexpr double kRadius = 4;
// The edge stands out on the page's ground, so that a colour near it still reads as a swatch.
constexpr double kEdgeContrast = 3.0;

} // namespace

NJColorPreview::NJColorPreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("colorPreview"));
}

void NJColorPreview::setColor(const QColor& color)
{
    // An equal colour skips the repaint.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void NJColorPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The half-pixel inset puts the 1-pixel outline on whole pixels inside the widget.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.setClipPath(outline);
    const int side = viewadditions::scaledPixelSize(kCheckerSide, this);
    // A tile of two sides square with light grey on its diagonal; used as a brush, it repeats over
    // the swatch, 16 pixels a tile at scale 1.
    QPixmap checker(2 * side, 2 * side);
    checker.fill(Qt::white);
    {
        QPainter tile(&checker);
        tile.fillRect(0, 0, side, side, Qt::lightGray);
        tile.fillRect(side, side, side, side, Qt::lightGray);
    }
    painter.fillRect(rect(), QBrush(checker));
    painter.fillRect(rect(), m_color);
    // Clipping is lifted first, so the outline is drawn at its full width and not only its inner
    // half.
    painter.setClipping(false);
    painter.setPen(themecolors::standingOut(palette(), kEdgeContrast));
    painter.drawPath(outline);
}
