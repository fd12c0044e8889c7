#include "uikit/swatches/WNJICItemView.h"

#include "uikit/application/NJApplication.h"
#include "uikit/swatches/FavoriteStarButton.h"
#include "uikit/views/ViewAdditions.h"

#include <QLabel>
#include <QPushButton>

namespace {

// In the upper right area, clear of the selection frame, which with its inner line covers
// the swatch's top 5 and right 4 pixels: the star and its outline stay whole when selected.
const QRect kButtonFrame(22, 5, 16, 16);

} // namespace

QSize WNJICItemView::itemSize(double scale)
{
    const int side = qRound(kSide * scale);
    return {side, side};
}

WNJICItemView::WNJICItemView(const QPoint& origin, const QSize& size, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(QRect(origin, size));
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("swatchImageLabel"));
    m_imageView->setGeometry(rect());
    m_button = new FavoriteStarButton(this);
    m_button->setObjectName(QStringLiteral("favoritePushButton"));
    const double scale = static_cast<double>(size.width()) / kSide;
    m_button->setGeometry(QRectF(QPointF(kButtonFrame.topLeft()) * scale, QSizeF(kButtonFrame.size()) * scale).toRect());
    m_button->setIconSize(m_button->size());
    m_button->setToolTip(QString::fromUtf8(kFavoriteToolTip));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setFlat(true);
    m_button->setProperty(viewadditions::kAppearanceProperty, QString(NJApplication::kAppearanceNameAqua));
}
