/*
 * Paints a favourite button's icon over a ring one device pixel wide in a contrasting shade.
 * paintEvent renders the icon at the widget's device ratio; outlineColor picks white or black from
 * the star's lightest opaque pixel; outline stamps the star around its own position and recolours
 * the stamp. The ring goes down at partial opacity and the untouched icon on top of it.
 */
#include "uikit/swatches/FavoriteStarButton.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace {

constexpr double kOutlineAlpha = 0.75;
constexpr float kBodyAlpha = 0.9f;
constexpr int kLightStarLimit = 128;

// Dark around a light star, light around a dark one. The star's body is its opaque
// part: the images' soft halos do not count.
QColor outlineColor(const QImage& star)
{
    int lightest = 0;
    for (int y = 0; y < star.height(); ++y) {
        for (int x = 0; x < star.width(); ++x) {
            const QColor pixel = star.pixelColor(x, y);
            // Only pixels at 0.9 alpha or more count; a star with none keeps lightest at 0 and
            // gets a white outline.
            if (pixel.alphaF() >= kBodyAlpha)
                lightest = std::max(lightest, pixel.lightness());
        }
    }
    // Lightness runs 0 to 255: a lightest body pixel of 200 gives a black outline, one of 100 a
    // white one.
    return lightest < kLightStarLimit ? Qt::white : Qt::black;
}

// The star's shape grown by one pixel all round, in the colour.
QImage outline(const QImage& star, const QColor& color)
{
    QImage grown(star.size() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    QPainter painter(&grown);
    // The eight neighbouring shifts of the star; the centre shift {1, 1} is left out since the
    // icon itself covers it. The canvas is 2 pixels wider and taller to hold them.
    for (const QPoint offset : std::array<QPoint, 8>{{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}})
        painter.drawImage(offset, star);
    // SourceIn keeps the stamped alpha and replaces every colour with the outline colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(grown.rect(), color);
    return grown;
}

} // namespace

FavoriteStarButton::FavoriteStarButton(QWidget* parent)
    : QPushButton(parent)
{
}

void FavoriteStarButton::paintEvent(QPaintEvent*)
{
    // The base class's painting is never called, so only the star appears; an empty icon leaves
    // the button blank.
    const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatioF());
    if (pixmap.isNull())
        return;
    const QImage star = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSizeF size = pixmap.deviceIndependentSize();
    const QPointF origin((width() - size.width()) / 2, (height() - size.height()) / 2);
    // One device pixel in logical units, e.g. 0.5 at ratio 2: the ring is drawn that far up and
    // left so the star sits centred in it.
    const double pixel = 1.0 / pixmap.devicePixelRatio();
    QImage ring = outline(star, outlineColor(star));
    ring.setDevicePixelRatio(pixmap.devicePixelRatio());
    QPainter painter(this);
    painter.setOpacity(kOutlineAlpha);
    painter.drawImage(origin - QPointF(pixel, pixel), ring);
    painter.setOpacity(1.0);
    painter.drawPixmap(origin, pixmap);
}
