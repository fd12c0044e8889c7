/*
 * Builds one tab: a borderless, unfocusable button that spans the tab's width and sits centred in
 * its height, over a fill rounded at the top that is painted only while the tab is selected. The
 * button is placed again on every resize.
 */
#include "NJTBView.h"

#include "uikit/views/BezierPathAdditions.h"
#include "uikit/views/ViewAdditions.h"

#include <QPainter>
#include <QToolButton>

namespace {

// White 0.75 at alpha 0.6.
const QColor kSelectedFill(191, 191, 191, 153);

} // namespace

NJTBView::NJTBView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_button(new QToolButton(this))
{
    // The frame's width is ignored; the tab is always tabWidth(parent) wide.
    setGeometry(frame.x(), frame.y(), tabWidth(parent), frame.height());
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    const int side = viewadditions::scaledPixelSize(kIconSide, parent);
    m_button->setIconSize(QSize(side, side));
    placeButton();
}

int NJTBView::tabWidth(const QWidget* view)
{
    return viewadditions::scaledPixelSize(kWidth, view);
}

void NJTBView::placeButton()
{
    // Centred on the tab.
    const int buttonHeight = viewadditions::scaledPixelSize(kButtonHeight, this);
    // For example, a 40-high tab with a scaled button height of 25 puts the button at y = 7, the
    // odd pixel dropped by integer division.
    m_button->setGeometry(0, (height() - buttonHeight) / 2, width(), buttonHeight);
}

void NJTBView::resizeEvent(QResizeEvent*)
{
    placeButton();
}

void NJTBView::paintEvent(QPaintEvent*)
{
    // setSelected does not repaint, so whoever changes the flag must call update() afterwards.
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounded at the top and open at the bottom, 2 points below the top edge: the tab
    // runs into the page beneath it.
    const QRectF tab = QRectF(rect()).adjusted(1, 2, -1, 0);
    painter.fillPath(bezierpath::createRoundedCornerRect(
                         tab, roundedcorner::kMinXMinY | roundedcorner::kMaxXMinY, kRadius, kRadius),
                     kSelectedFill);
}
