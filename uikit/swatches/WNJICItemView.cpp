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

WNJICItemView::WNJICItemView(const QPoint& origin, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(QRect(origin, itemSize()));
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("swatchImageLabel"));
    m_imageView->setGeometry(0, 0, kSide, kSide);
    m_button = new FavoriteStarButton(this);
    m_button->setObjectName(QStringLiteral("favoritePushButton"));
    m_button->setGeometry(kButtonFrame);
    m_button->setToolTip(QString::fromUtf8(kFavoriteToolTip));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setFlat(true);
    m_button->setProperty(viewadditions::kAppearanceProperty, QString(NJApplication::kAppearanceNameAqua));
}
