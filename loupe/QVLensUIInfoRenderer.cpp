/*
 * Keeps the info box's text, size and place in step with the lens and draws the box in its layer.
 * Setters for the colour, the formats, peek mode, the info mode and visibility cascade through one
 * chain: text measurement sets the two widths, updateLayerBounds sizes the layer from those widths
 * and the mode, and updateLayerPosition places the layer beside the lens centre, adjusted near
 * screen edges. Bounds must come before position, because placement reads the layer's width and
 * snaps to its size. drawLayer then paints the shadow, the background fill and, in the text mode,
 * the name and colour lines. Peek mode switches the name, template and processor between the
 * display format with the local processor and the export format with the application's one.
 */
#include "loupe/QVLensUIInfoRenderer.h"

#include "loupe/BoxShadow.h"
#include "loupe/LensGeometry.h"
#include "loupe/LensLayer.h"
#include "loupe/NJZoomView.h"
#include "loupe/LensColor.h"
#include "uikit/windows/CustomWindow.h"
#include "uikit/application/NJApplication.h"
#include "uikit/views/ViewAdditions.h"

#include "formats/processor/QVFormatProcessor.h"
#include "foundation/Dictionary.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Points at 96 dpi, grown with the text scale like every text and the box around it;
// the headline uses the size of the system's labels.
constexpr int kHeadlineFontSize = 10;
constexpr int kFormatFontSize = 9;
// Text is measured within this square.
constexpr double kMeasureSize = 500;
// Box height in FormatNameAndColorText mode before scaling; the width follows the text.
constexpr double kBoxHeight = 49;
// Side of the square box in ColorSwatchOnly mode.
constexpr double kSwatchSide = 49;
// Side of the box in any other mode that is neither none nor the two above.
constexpr double kOtherModeSide = 16;
// The layer's margin around the box (room for the shadow), then the box's own.
constexpr double kShadowMargin = 8;
// Added on each side of the wider text line.
constexpr double kBoxPadding = 16;
constexpr double kCornerRadius = 3.0;
// Used unscaled, both for the shared shadow's blur and for how far shadowOutline grows the box.
constexpr double kShadowBlur = 4.0;
constexpr double kShadowAlpha = 0.35;
// Near the top or bottom of the screen the box moves by at most this much.
constexpr double kEdgeDistance = 30;
// Within the text width and this much of the screen's right edge, the box flips left.
constexpr double kFlipMargin = 24;
// Cap on the vertical shift near the top or bottom edge.
constexpr double kMaxEdgeShift = 20;

// Sentinel meaning no lens centre has been set; drawLayer draws nothing while the centre still
// equals it.
const QPointF kNoPoint(-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity());

// QPointF's own comparison is fuzzy and never equal for infinite coordinates.
bool samePoint(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

QFont systemFont(int pixelSize, const QWidget* view)
{
    // The application font with a pixel size scaled for this view.
    QFont font = QApplication::font();
    font.setPixelSize(viewadditions::scaledPixelSize(pixelSize, view));
    return font;
}

double measuredWidth(const QFont& font, const std::string& text)
{
    // Nothing to measure: the font is not loaded for it.
    if (text.empty())
        return 0;
    // Text is wrapped within the 500 square, so a very long line is measured as wrapped.
    return QFontMetricsF(font)
        .boundingRect(QRectF(0, 0, kMeasureSize, kMeasureSize), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      QString::fromStdString(text))
        .width();
}

// The peek mode's processor prints hex without prefix and decimals with three places,
// keeping leading and trailing zeros, whatever the user's code style says.
Value peekCodeStyle()
{
    return Value(Dictionary{
        {"hex", Value(Dictionary{{"usePrefix", Value::integer(0)}})},
        {"decimal",
         Value(Dictionary{{"precision", Value::integer(3)},
                          {"removeLeadingZero", Value::integer(0)},
                          {"removeTrailingZeroes", Value::integer(0)},
                          {"useFractions", Value::integer(0)},
                          {"useSuffix", Value::integer(0)},
                          {"shortenOneAndZero", Value::integer(0)}})},
    });
}

BoxShadow& sharedShadow()
{
    // One shadow shared by every renderer; drawLayer sets its colour before each use.
    static BoxShadow shadow(kShadowBlur);
    return shadow;
}

std::optional<ScreenInfo> screenFor(const QPointF& point)
{
    const NJApplication* application = NJApplication::sharedApplication();
    // With no application there is no screen, and placement falls back to an empty screen size.
    return application ? application->getScreenFromMousePoint(point) : std::nullopt;
}

} // namespace

QVLensUIInfoRenderer::QVLensUIInfoRenderer(NJZoomView* image, const std::shared_ptr<LensLayer>& layer)
    : QVBaseRenderer(image, layer)
    , m_localProcessor(std::make_unique<QVFormatProcessor>())
    , m_lensCenter(kNoPoint)
    , m_translationPoint(kNoPoint)
    , m_textScale(viewadditions::textScale(image))
    , m_headlineFont(systemFont(kHeadlineFontSize, image))
    , m_formatFont(systemFont(kFormatFontSize, image))
{
    // The fixed code style is applied once; the processor starts out with transparent white until
    // a real colour arrives.
    m_localProcessor->applyCodeStyle(peekCodeStyle());
    m_localProcessor->updateColorValuesWithColor(Color::sRGB(1, 1, 1, 0));
}

QVLensUIInfoRenderer::~QVLensUIInfoRenderer() = default;

void QVLensUIInfoRenderer::setShowColorInfo(bool show)
{
    // Repeating the current value does nothing.
    if (show == m_showColorInfo)
        return;
    m_showColorInfo = show;
    // Bounds are updated before position, because placement reads the layer's width.
    updateLayerBounds();
    updateLayerPosition(m_lensCenter);
    updateLayer();
}

void QVLensUIInfoRenderer::setPeekModeActive(bool active)
{
    if (active == m_peekModeActive)
        return;
    // Both processors get the current colour before the flag flips, so whichever becomes current
    // already holds it.
    m_localProcessor->updateColorValuesWithColor(m_sRGBColor, displayFormatDefinition());
    if (m_exportFormatProcessor)
        m_exportFormatProcessor->updateColorValuesWithColor(m_sRGBColor, m_exportFormat);
    m_peekModeActive = active;
    // The name and template change with the mode, so both texts are measured again and the layer
    // is resized and moved.
    renderOverlayFormatText();
}

void QVLensUIInfoRenderer::renderOverlayFormatText()
{
    prerenderHeadline();
    prerenderFormatText();
    updateLayerBounds();
    updateLayerPosition(m_lensCenter);
    updateLayer();
}

void QVLensUIInfoRenderer::setColorInfo(long long mode)
{
    // Repeating the current mode does nothing.
    if (mode == m_colorInfo)
        return;
    m_colorInfo = mode;
    updateAll();
}

void QVLensUIInfoRenderer::setSRGBColor(const Color& color)
{
    // Compared before assigning, since the stored colour is overwritten next.
    const bool changed = !color.isEqual(m_sRGBColor);
    m_sRGBColor = color;
    // The text is rendered again when the colour changed, or when none has been rendered yet.
    if (changed || !m_displayText) {
        updateCurrentProcessorColor();
        // Text is measured and the layer moved only while the renderer's stack has its sublayers.
        if (stackHasSublayers()) {
            prerenderFormatText();
            updateLayerBounds();
            updateLayerPosition();
        }
    }
    // A first colour equal to the initial black still needs its contrast colour.
    if (changed || !m_textColor) {
        setTextColor(color.invertedSelectColor());
        invalidate();
    }
}

void QVLensUIInfoRenderer::setExportFormat(const std::optional<QVFormatDefinition>& format)
{
    const std::optional<QVFormatDefinition> previous = m_exportFormat;
    m_exportFormat = format;
    // When no format was set before, nothing is rendered here; the same holds when the new format
    // has the previous name.
    if (previous && (!format || previous->name() != format->name()) && !m_peekModeActive)
        renderOverlayFormatText();
}

void QVLensUIInfoRenderer::setDisplayFormat(const std::optional<QVDisplayFormatDefinition>& format)
{
    const std::optional<QVDisplayFormatDefinition> previous = m_displayFormat;
    m_displayFormat = format;
    if (previous && (!format || previous->name() != format->name()) && m_peekModeActive)
        renderOverlayFormatText();
}

void QVLensUIInfoRenderer::setTextColor(const Color& color)
{
    // Only assigns; setSRGBColor invalidates afterwards.
    if (!m_textColor || !m_textColor->isEqual(color))
        m_textColor = color;
}

void QVLensUIInfoRenderer::prerenderHeadline()
{
    // Two points are added to the measured name, so a missing name still gives a width of 2.
    m_headlineWidth = measuredWidth(m_headlineFont, shownName().value_or("")) + 2;
}

void QVLensUIInfoRenderer::prerenderFormatText()
{
    const std::optional<QVFormatDefinition> format = currentFormat();
    // Without a format the text is cleared and takes no width, so the box sizes to the headline
    // alone.
    if (!format) {
        m_displayText.reset();
        m_formatWidth = 0;
        return;
    }
    const QVFormatProcessor* processor = currentProcessor();
    std::optional<std::string> text;
    if (processor)
        text = processor->renderFormat(format->displayFormat());
    // A missing processor and a template that renders nothing both show the error text.
    m_displayText = text.value_or(kDisplayFormatErrorText);
    m_formatWidth = measuredWidth(m_formatFont, *m_displayText);
}

void QVLensUIInfoRenderer::updateLayerPosition()
{
    updateLayerPosition(m_lensCenter);
}

void QVLensUIInfoRenderer::updateAll()
{
    // renderOverlayFormatText places the layer again after resizing, so the final position matches
    // the new size.
    updateLayerPosition();
    renderOverlayFormatText();
}

void QVLensUIInfoRenderer::setLensCenter(const QPointF& center)
{
    // Compared exactly, so repeating the same centre does not move the layer.
    if (samePoint(center, m_lensCenter))
        return;
    m_lensCenter = center;
    const QPointF previous = m_translationPoint;
    updateLayerPosition(center);
    // A redraw is requested only when the layer actually moved.
    if (!samePoint(previous, m_translationPoint))
        invalidate();
}

void QVLensUIInfoRenderer::updateLayerBounds()
{
    QSizeF size;
    // Mode values other than 0, 1 and 2 get the small square.
    if (m_colorInfo == NoColorInfo || !m_showColorInfo)
        size = QSizeF(0, 0);
    else if (m_colorInfo == FormatNameAndColorText)
        size = QSizeF(2 * std::trunc(std::max(m_formatWidth, m_headlineWidth) / 2) + 2 * scaled(kBoxPadding),
                      scaled(kBoxHeight));
    else if (m_colorInfo == ColorSwatchOnly)
        size = QSizeF(scaled(kSwatchSide), scaled(kSwatchSide));
    else
        size = QSizeF(scaled(kOtherModeSide), scaled(kOtherModeSide));
    const auto current = layer();
    if (current && current->bounds().size() != size)
        current->setBoundsSize(size);
}

void QVLensUIInfoRenderer::updateLayerPosition(const QPointF& point)
{
    const NJZoomView* view = image();
    if (!view)
        return;
    // The screen is looked up for the given point; without one the screen size is empty.
    const std::optional<ScreenInfo> screen = screenFor(point);
    const QSizeF screenSize = screen ? screen->frame.size() : QSizeF();
    const QPointF local = CustomWindow::pointToScreenPosition(m_lensCenter, screen);
    const auto current = layer();
    const double layerWidth = current ? current->bounds().width() : 0;

    // The box is shifted by the zoom factor plus half the layer's width: zoom 8 with a 118-wide
    // layer gives 67.
    const double step = std::trunc(view->zoomFactor() + layerWidth / 2);
    const double textWidth = std::max(m_formatWidth, m_headlineWidth);
    // On a 1920-wide screen with text 86 wide, the box flips left once the centre lies past x
    // 1810.
    const double shiftX = local.x() > screenSize.width() - (textWidth + kFlipMargin) ? -step : step;
    // Upwards, as on the screen's own axis.
    double shiftUp = 0;
    if (local.y() + kEdgeDistance > screenSize.height())
        shiftUp = std::trunc(std::min(kMaxEdgeShift, 2 * (local.y() + kEdgeDistance - screenSize.height())));
    if (local.y() - kEdgeDistance < 0)
        shiftUp = std::trunc(std::max(2 * (local.y() - kEdgeDistance), -kMaxEdgeShift));

    // The shifts are applied relative to the centre of the view.
    const QPointF center = lensgeometry::halfPointCenter(QRectF(QPointF(), QSizeF(view->size())));
    m_translationPoint = QPointF(center.x() + shiftX, center.y() - shiftUp);
    if (!current)
        return;
    // The box's edges on whole pixels: a box of odd height centred on a whole point would
    // straddle two rows at its top and bottom, half painted.
    const QSizeF size = current->bounds().size();
    // For a width of 118 and x 100.5: floor(100.5 − 59) + 59 = 100; for a height of 49 and y 60:
    // floor(60 − 24.5) + 24.5 = 59.5.
    m_translationPoint = QPointF(std::floor(m_translationPoint.x() - size.width() / 2) + size.width() / 2,
                                 std::floor(m_translationPoint.y() - size.height() / 2) + size.height() / 2);
    current->setPosition(m_translationPoint);
}

namespace {

QPainterPath roundedBox(const QRectF& layerFrame, double margin, double radius, double grow)
{
    // The inset is the margin plus one, less the growth: margin 8 gives 9 per side for the box and
    // 5 for a shadow grown by 4.
    const double inset = margin + 1 - grow;
    const QRectF box = layerFrame.adjusted(inset, inset, -inset, -inset);
    QPainterPath outline;
    // A frame too small for the inset yields an empty path, and drawLayer then skips the shadow
    // and fill.
    if (box.width() > 2 * grow && box.height() > 2 * grow)
        outline.addRoundedRect(box, radius + grow, radius + grow);
    return outline;
}

} // namespace

QPainterPath QVLensUIInfoRenderer::boxOutline(const QRectF& layerFrame) const
{
    return roundedBox(layerFrame, scaled(kShadowMargin), scaled(kCornerRadius), 0);
}

QPainterPath QVLensUIInfoRenderer::shadowOutline(const QRectF& layerFrame) const
{
    return roundedBox(layerFrame, scaled(kShadowMargin), scaled(kCornerRadius), kShadowBlur);
}

double QVLensUIInfoRenderer::scaled(double points) const
{
    // Lengths are rounded to whole points: 49 at text scale 1.25 gives 61.25, rounded to 61.
    return std::round(points * m_textScale);
}

void QVLensUIInfoRenderer::drawLayer(QPainter& painter, const QRectF& clipBox)
{
    // Nothing is drawn until a lens centre has been set.
    if (samePoint(m_lensCenter, kNoPoint))
        return;
    // The base class draws first; the shadow and fill are painted over it.
    QVBaseRenderer::drawLayer(painter, clipBox);
    const double margin = scaled(kShadowMargin);
    const QRectF content = clipBox.adjusted(margin, margin, -margin, -margin);
    const QPainterPath outline = boxOutline(clipBox);
    if (!outline.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        BoxShadow& shadow = sharedShadow();
        shadow.setColor(QColor::fromRgbF(0, 0, 0, kShadowAlpha));
        shadow.draw(painter, outline.boundingRect(), scaled(kCornerRadius));
        // The box is filled only when a background colour is set.
        if (m_backgroundColor)
            painter.fillPath(outline, lenscolor::toQColor(*m_backgroundColor));
    }
    // Other modes draw only the box, without text.
    if (m_colorInfo != FormatNameAndColorText)
        return;

    // Both lines are laid out from the bottom of the box, as the box was designed.
    QRectF lines = content;
    // The width is widened to the measuring square so the text wraps as it did when measured, not
    // at the box's width.
    lines.setWidth(kMeasureSize);
    lines.adjust(scaled(5), scaled(6), -scaled(5), -scaled(6));
    const double lineHeight = lines.height();
    const double x = std::trunc(lines.x());
    // The rectangles are given upward from the bottom and flipped by the layer's height into Qt's
    // downward axis.
    const QRectF nameRect =
        lensgeometry::flipped(QRectF(x, lineHeight - scaled(5), lines.width(), lineHeight), clipBox.height());
    const QRectF textRect = lensgeometry::flipped(QRectF(x, scaled(3), lines.width(), lineHeight), clipBox.height());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // Without a text colour, black is used.
    painter.setPen(m_textColor ? lenscolor::toQColor(*m_textColor) : QColor(Qt::black));
    painter.setFont(m_headlineFont);
    painter.drawText(nameRect, flags, QString::fromStdString(shownName().value_or("")));
    if (m_displayText) {
        painter.setFont(m_formatFont);
        painter.drawText(textRect, flags, QString::fromStdString(*m_displayText));
    }
}

std::optional<std::string> QVLensUIInfoRenderer::shownName() const
{
    if (m_peekModeActive)
        return m_displayFormat ? std::optional(m_displayFormat->name()) : std::nullopt;
    return m_exportFormat ? std::optional(m_exportFormat->name()) : std::nullopt;
}

QVFormatProcessor* QVLensUIInfoRenderer::currentProcessor() const
{
    // Outside peek mode this is the application's processor, which may be unset.
    return m_peekModeActive ? m_localProcessor.get() : m_exportFormatProcessor;
}

std::optional<QVFormatDefinition> QVLensUIInfoRenderer::currentFormat() const
{
    return m_peekModeActive ? displayFormatDefinition() : m_exportFormat;
}

std::optional<QVFormatDefinition> QVLensUIInfoRenderer::displayFormatDefinition() const
{
    // A display format renders like an export format that has only a name and a template.
    if (!m_displayFormat)
        return std::nullopt;
    return QVFormatDefinition(m_displayFormat->dictionary());
}

void QVLensUIInfoRenderer::updateCurrentProcessorColor()
{
    // With no current processor nothing is updated.
    if (QVFormatProcessor* processor = currentProcessor())
        processor->updateColorValuesWithColor(m_sRGBColor, currentFormat());
}

bool QVLensUIInfoRenderer::stackHasSublayers() const
{
    const NJZoomView* view = image();
    // False when there is no view or the view has no renderer.
    return view && view->renderer() && view->renderer()->hasSublayers();
}
