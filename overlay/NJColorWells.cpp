/*
 * Paints a grid of wells whose colours are read from the ColorAt callback at each paint, marks the
 * current well, and turns clicks and Space into picked signals. The cells split the widget's size
 * evenly, and wellRect serves for both painting and hit testing.
 */
#include "overlay/NJColorWells.h"

#include "uikit/application/ThemeColors.h"
#include "uikit/views/ViewAdditions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A well's room at 96 dpi: the least, and what it asks for.
constexpr QSize kLeastWell(20, 16);
// The size each well asks for, scaled for the screen: 7 columns at scale 1 ask for 196 pixels.
constexpr QSize kWell(28, 24);
// The inset on each side of a cell; the current well's 2-pixel ring is drawn inside it.
constexpr int kGap = 3;
const QColor kEdge(0, 0, 0, 70);
// An empty well's outline: plain to see on the page's ground.
constexpr double kEmptyEdgeContrast = 3.0;

} // namespace

NJColorWells::NJColorWells(int rows, int columns, ColorAt colorAt, QWidget* parent)
    : QWidget(parent)
    , m_rows(rows)
    , m_columns(columns)
    , m_colorAt(std::move(colorAt))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize NJColorWells::sizeHint() const
{
    return {m_columns * viewadditions::scaledPixelSize(kWell.width(), this),
            m_rows * viewadditions::scaledPixelSize(kWell.height(), this)};
}

QSize NJColorWells::minimumSizeHint() const
{
    return {m_columns * viewadditions::scaledPixelSize(kLeastWell.width(), this),
            m_rows * viewadditions::scaledPixelSize(kLeastWell.height(), this)};
}

QRect NJColorWells::wellRect(int index) const
{
    // Cell edges are truncated from fractional sizes. At 200 pixels and 7 columns a cell is 28.57
    // wide, so column 3 starts at 85 and is 28 wide; after the gap, its well is 22 wide from x 88.
    const double width = static_cast<double>(this->width()) / m_columns;
    const double height = static_cast<double>(this->height()) / m_rows;
    const int column = index % m_columns;
    const int row = index / m_columns;
    const QRect cell(static_cast<int>(column * width), static_cast<int>(row * height), static_cast<int>(width),
                     static_cast<int>(height));
    return cell.adjusted(kGap, kGap, -kGap, -kGap);
}

void NJColorWells::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor emptyEdge = themecolors::standingOut(palette(), kEmptyEdgeContrast);
    for (int index = 0; index < count(); ++index) {
        const QRect well = wellRect(index);
        const QColor color = m_colorAt(index);
        // An invalid colour leaves the well unfilled, with the higher-contrast outline.
        if (color.isValid())
            painter.fillRect(well, color);
        painter.setPen(color.isValid() ? kEdge : emptyEdge);
        painter.drawRect(well.adjusted(0, 0, -1, -1));
        if (index == m_current) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRect(well.adjusted(-2, -2, 1, 1));
        }
    }
}

void NJColorWells::mousePressEvent(QMouseEvent* event)
{
    for (int index = 0; index < count(); ++index) {
        // Grown back by kGap, so a click in the gap counts for the well whose cell it lies in.
        if (wellRect(index).adjusted(-kGap, -kGap, kGap, kGap).contains(event->position().toPoint())) {
            pick(index);
            return;
        }
    }
}

void NJColorWells::keyPressEvent(QKeyEvent* event)
{
    // With no current well, both arrow movement and Space start from well 0.
    const int current = std::max(m_current, 0);
    int next = current;
    switch (event->key()) {
    case Qt::Key_Left:
        next = current % m_columns > 0 ? current - 1 : current;
        break;
    case Qt::Key_Right:
        next = current % m_columns < m_columns - 1 ? current + 1 : current;
        break;
    case Qt::Key_Up:
        next = current >= m_columns ? current - m_columns : current;
        break;
    case Qt::Key_Down:
        // With 4 columns and 12 wells, Down from 9 would reach 13, past the end, so the mark stays
        // at 9; Up goes to 5.
        next = current + m_columns < count() ? current + m_columns : current;
        break;
    case Qt::Key_Space:
        pick(current);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrows only move the mark; no colour is picked until Space or a click.
    m_current = next;
    update();
}

void NJColorWells::pick(int index)
{
    m_current = index;
    update();
    // The colour is read at this moment, and it is invalid for an empty well.
    emit picked(index, m_colorAt(index));
}
