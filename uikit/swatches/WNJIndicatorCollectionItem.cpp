/*
 * Ties one colour to its swatch widget and to the collection view. setRepresentedObject stores the
 * colour, repaints the swatch image and wires the favourite button's click back to the view;
 * button state is decided by the view's onUpdateButton callback. The image is painted into a
 * pixmap at the label's device ratio by drawColorImage, which puts clear and translucent colours
 * over a black and white triangle ground and adds a right edge line and a soft bottom shadow. The
 * view and the swatch widget are checked before each use, so calls after either is gone do
 * nothing.
 */
#include "uikit/swatches/WNJIndicatorCollectionItem.h"

#include "uikit/views/ImageBlur.h"
#include "uikit/application/QtColor.h"
#include "uikit/swatches/WNJICItemView.h"
#include "uikit/swatches/WNJIndicatorCollectionView.h"

#include "foundation/Log.h"
#include "foundation/Scheduler.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>

namespace {

constexpr const char* kNotSet = "Not set!";
constexpr double kEdgeAlpha = 0.35;
constexpr double kShadowBlur = 4.0;
constexpr double kShadowAlpha = 0.4;
constexpr double kLightColorLimit = 0.2;
constexpr double kBottomLineWidth = 0.75;
constexpr double kBottomLineAlpha = 0.125;
constexpr int kBlinkSteps = 3;

} // namespace

WNJIndicatorCollectionItem::WNJIndicatorCollectionItem(WNJIndicatorCollectionView* collectionView,
                                                       WNJICItemView* view)
    : m_collectionView(collectionView)
    , m_view(view)
{
}

WNJIndicatorCollectionItem::~WNJIndicatorCollectionItem() = default;

QPushButton* WNJIndicatorCollectionItem::button() const
{
    return m_view ? m_view->button() : nullptr;
}

QLabel* WNJIndicatorCollectionItem::imageView() const
{
    return m_view ? m_view->imageView() : nullptr;
}

void WNJIndicatorCollectionItem::setRepresentedObject(const Color& color)
{
    m_color = color;
    updateImage();
    if (QPushButton* favorite = button()) {
        // Every connection from the button to this item is dropped first; without it a second call
        // would run buttonClicked twice per click.
        favorite->disconnect(this);
        connect(favorite, &QPushButton::clicked, this, &WNJIndicatorCollectionItem::buttonClicked);
    }
    updateButton();
}

void WNJIndicatorCollectionItem::updateImage()
{
    QLabel* label = imageView();
    if (!label)
        return;
    const qreal scale = label->devicePixelRatioF();
    const QSize side = label->size();
    // Physical pixels, painted in logical units: a 42 by 42 label at ratio 2 gets an 84 by 84
    // pixmap.
    QPixmap pixmap(side * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawColorImage(painter, QRectF(QPointF(), side));
    painter.end();
    label->setPixmap(pixmap);
}

void WNJIndicatorCollectionItem::updateButton()
{
    if (!m_collectionView)
        return;
    // With no callback set the button is left as it is and only kNotSet is logged.
    if (const auto& callback = m_collectionView->onUpdateButton())
        callback(*this);
    else
        logging::log(kNotSet);
}

void WNJIndicatorCollectionItem::buttonClicked()
{
    if (m_collectionView)
        m_collectionView->buttonClicked(*this);
}

void WNJIndicatorCollectionItem::blinkButton(double duration)
{
    // Held as a QPointer so scheduled steps skip a button deleted in the meantime.
    QPointer<QPushButton> favorite = button();
    if (!favorite)
        return;
    favorite->hide();
    // Steps land at even thirds of the duration and alternate, starting from hidden: with 0.3 it
    // shows at 0.1, hides at 0.2 and shows again at 0.3, so it always ends shown.
    for (int step = 1; step <= kBlinkSteps; ++step) {
        const bool visible = step % 2 == 1;
        Scheduler::current().schedule(duration * step / kBlinkSteps, [favorite, visible] {
            if (favorite)
                favorite->setVisible(visible);
        });
    }
}

void WNJIndicatorCollectionItem::drawColorImage(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = qtcolor::fromColor(m_color);
    // Decides the shadow's strength further down.
    double whiteDifference = Color::white().lightnessDifference(m_color);
    if (m_color.isClearColor()) {
        // The strip's background in its place; without one the slot stays clear and
        // shows the triangle.
        const std::optional<Color> background =
            m_collectionView ? m_collectionView->backgroundColor() : std::optional<Color>();
        // A clear colour with a background also takes the background's lightness difference, so
        // the shadow matches what is shown.
        fill = background ? qtcolor::fromColor(*background) : QColor(Qt::transparent);
        if (background)
            whiteDifference = Color::white().lightnessDifference(*background);
    }
    // Any translucent fill, a clear one without background included, gets the black ground with
    // its white triangle, so the transparency shows.
    if (fill.alphaF() < 1.0f) {
        painter.fillRect(rect, Qt::black);
        // The lower left half as seen with the origin at the bottom; its far corner
        // reaches 2 pt below the image.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF(
            {rect.bottomLeft(), rect.topLeft(), QPointF(rect.right(), rect.bottom() + 2)}));
    }
    // Painted over the ground, so a translucent colour blends over both halves of it.
    painter.fillRect(rect, fill);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, kEdgeAlpha), 1.0));
    // Dark right edge separating the swatch from its neighbour.
    painter.drawLine(QPointF(rect.right(), rect.top()), QPointF(rect.right(), rect.bottom()));
    // Button state is refreshed each time the image is drawn.
    updateButton();

    // Below the 0.2 limit the shadow fades by the shortfall: a difference of 0.05 gives 0.4 - 0.15
    // = 0.25; the max in the call stops it below 0.
    const double shadowAlpha =
        whiteDifference >= kLightColorLimit ? kShadowAlpha : kShadowAlpha - (kLightColorLimit - whiteDifference);
    // A line just below the image casts its shadow up into it; the hairline inside the
    // bottom edge casts one too.
    const QSize canvas = rect.size().toSize();
    imageblur::drawShadow(painter, canvas, rect.topLeft(), kShadowBlur,
                          QColor::fromRgbF(0, 0, 0, static_cast<float>(std::max(0.0, shadowAlpha))),
                          [&](QPainter& shadow) {
                              shadow.setPen(QPen(Qt::black, 1.0));
                              shadow.drawLine(QPointF(0, canvas.height() + 0.5),
                                              QPointF(canvas.width(), canvas.height() + 0.5));
                              shadow.setPen(QPen(Qt::black, kBottomLineWidth));
                              shadow.drawLine(QPointF(0, canvas.height() - 0.5),
                                              QPointF(canvas.width(), canvas.height() - 0.5));
                          });
    // Drawn where the shadow's first source line lay, in the swatch's own colour.
    painter.setPen(QPen(fill, 1.0));
    painter.drawLine(QPointF(rect.left(), rect.bottom() + 0.5), QPointF(rect.right(), rect.bottom() + 0.5));
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, kBottomLineAlpha), kBottomLineWidth));
    painter.drawLine(QPointF(rect.left(), rect.bottom() - 0.5), QPointF(rect.right(), rect.bottom() - 0.5));
    // Pairs with the save at the top, so the caller's pen, brush and render hints come back
    // unchanged.
    painter.restore();
}
