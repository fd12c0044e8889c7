/*
 * Paints the ground behind the swatch strip: a translucent wash when no visual-effect view is
 * available, a line along the bottom edge, and thin vertical separators at each item boundary that
 * falls within the dirty rectangle. The separator step is the item width of the strip found among
 * the direct children.
 */
#include "uikit/swatches/WNJIndicatorClipView.h"

#include "uikit/application/NJApplication.h"
#include "uikit/swatches/WNJICItemView.h"
#include "uikit/swatches/WNJIndicatorCollectionView.h"

#include <QPainter>

#include <cmath>
#include <cstdint>

namespace {

constexpr double kRowLineWidth = 0.75;
constexpr double kSeparatorWidth = 0.25;
constexpr double kLineOverhang = 100;

} // namespace

WNJIndicatorClipView::WNJIndicatorClipView(QWidget* parent)
    : WNJClipView(parent)
{
}

void WNJIndicatorClipView::drawRect(QPainter& painter, const QRectF& dirty)
{
    NJApplication* app = NJApplication::sharedApplication();
    const bool dark = app && app->darkMode();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!app || !app->isVisualEffectViewAvailable())
        painter.fillRect(dirty, dark ? QColor::fromRgbF(0, 0, 0, 0.15f) : QColor::fromRgbF(1, 1, 1, 0.3f));
    QColor line = dark ? QColor::fromRgbF(1, 1, 1, 0.25f) : QColor::fromRgbF(0, 0, 0, 0.125f);
    painter.setPen(QPen(line, kRowLineWidth));
    // Half a pixel up, so the line sits on the last pixel row.
    const double rowY = height() - 0.5;
    // Stretched 100 units past the dirty rectangle at both ends, so the line's ends never fall
    // inside it.
    painter.drawLine(QPointF(dirty.left() - kLineOverhang, rowY), QPointF(dirty.right() + kLineOverhang, rowY));
    if (dark)
        line = QColor::fromRgbF(1, 1, 1, 0.75f);
    painter.setPen(QPen(line, kSeparatorWidth));
    const auto* strip = findChild<const WNJIndicatorCollectionView*>(QString(), Qt::FindDirectChildrenOnly);
    // Without a strip the plain swatch side of 42 is the step.
    const double step = strip ? strip->itemSize().width() : WNJICItemView::kSide;
    // Boundaries are indices rounded up. With dirty x 50, width 100 and step 42: first is
    // ceil(1.19) = 2 and end ceil(3.57) = 4, so lines go at 84 and 126. A boundary exactly on the
    // left edge is drawn, one exactly on the right edge is not.
    const auto first = static_cast<std::int32_t>(std::ceil(dirty.x() / step));
    const auto end = static_cast<std::int32_t>(std::ceil((dirty.x() + dirty.width()) / step));
    for (std::int32_t i = first; i < end; ++i)
        painter.drawLine(QPointF(i * step, 0), QPointF(i * step, dirty.height() - 0.5));
}
