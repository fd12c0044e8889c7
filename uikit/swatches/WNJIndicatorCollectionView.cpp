/*
 * A horizontal strip of colour swatches with at most one selected, a frame over the selected
 * swatch and an arrow under it. setContent builds one item and swatch widget per colour;
 * setSelectionIndexes keeps a single index, moves the marks through animateSelection and scrolls
 * the enclosing scroll area to show the swatch. The frame and arrow are label children whose
 * pixmaps are drawn at the plain 42-pixel size and scaled by the item width; whether they show
 * follows m_marksAttached and m_arrowHidden through applyMarkVisibility. Mouse presses, arrow keys
 * and the first paint all end in setSelectionIndexes; callbacks report button clicks, double
 * clicks and Alt clicks.
 */
#include "uikit/swatches/WNJIndicatorCollectionView.h"

#include "uikit/views/BezierPathAdditions.h"
#include "uikit/views/ImageBlur.h"
#include "uikit/animation/NJAnimationGroup.h"
#include "uikit/application/NJApplication.h"
#include "uikit/application/ThemeColors.h"
#include "uikit/views/ViewAdditions.h"
#include "uikit/swatches/WNJICItemView.h"
#include "uikit/swatches/WNJIndicatorCollectionItem.h"

#include "foundation/Scheduler.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr double kFrameWidth = 4.0;
constexpr double kOuterRadius = 5.0;
constexpr double kInnerRadiusHiDPI = 2.5;
constexpr double kInnerRadius = 2.0;
constexpr double kArrowShadowBlur = 3.0;
constexpr double kArrowShadowAlpha = 0.15;
constexpr double kDarkArrowWhite = 0.15;
// The selection image's rows above the swatch row and the arrow's overhang below it.
constexpr int kRowBand = 50;
constexpr int kArrowOverhang = 2;

// Halves round away from zero: 10.5 gives 11 and -10.5 gives -11.
int roundHalfAway(double value)
{
    return static_cast<int>(std::lround(value));
}

// A transparent pixmap of the given logical size at the host's device ratio.
QPixmap canvas(const QWidget* host, int width, int height)
{
    const qreal scale = host->devicePixelRatioF();
    QPixmap pixmap(QSize(width, height) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

WNJIndicatorCollectionView::WNJIndicatorCollectionView(const QRect& frame, const QSize& itemSize, QWidget* parent)
    : QWidget(parent)
    , m_itemSize(itemSize)
{
    setGeometry(frame);
    setFocusPolicy(Qt::StrongFocus);
}

WNJIndicatorCollectionView::~WNJIndicatorCollectionView()
{
    // The items are destroyed just after this body and the child widgets later by the QWidget
    // base, so each swatch widget still exists here.
    for (const auto& item : m_items) {
        if (WNJICItemView* view = item->view()) {
            view->setButton(nullptr);
            view->setImageView(nullptr);
        }
    }
}

void WNJIndicatorCollectionView::setContent(const std::vector<Color>& content)
{
    // The swatch widgets are children of the strip and are deleted explicitly, as clearing the
    // items does not remove them.
    for (const auto& item : m_items)
        delete item->view();
    m_items.clear();
    m_content = content;
    for (std::size_t i = 0; i < m_content.size(); ++i) {
        // Swatch i sits at i item widths: with width 42 the third starts at 84.
        auto* view = new WNJICItemView(QPoint(static_cast<int>(i) * m_itemSize.width(), 0), m_itemSize, this);
        view->show();
        auto item = std::make_unique<WNJIndicatorCollectionItem>(this, view);
        item->setRepresentedObject(m_content[i]);
        m_items.push_back(std::move(item));
    }
    // The strip only ever grows: fewer colours keep the old width.
    resize(std::max(width(), static_cast<int>(m_content.size()) * m_itemSize.width()), height());
    m_selectedItem = nullptr;
    // A selection beyond the new content is dropped and reported; one still in range is kept and
    // pointed at the new swatch widget, though the marks are not moved here.
    if (m_selected && *m_selected >= m_content.size()) {
        m_selected.reset();
        emit selectionIndexesChanged();
    } else if (m_selected) {
        m_selectedItem = m_items[*m_selected]->view();
    }
    // New swatches were added on top, so the marks are raised back above them.
    if (m_selectionView)
        m_selectionView->raise();
    if (m_arrowView)
        m_arrowView->raise();
}

WNJIndicatorCollectionItem* WNJIndicatorCollectionView::itemAtIndex(std::size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

std::vector<std::size_t> WNJIndicatorCollectionView::selectionIndexes() const
{
    // Holds at most one index.
    return m_selected ? std::vector<std::size_t> {*m_selected} : std::vector<std::size_t> {};
}

void WNJIndicatorCollectionView::setSelectionIndexes(const std::vector<std::size_t>& indexes)
{
    // An empty list or empty content changes nothing and emits nothing.
    if (indexes.empty() || m_content.empty())
        return;
    // The smallest index wins: {3, 1} selects 1. An index past the items is ignored without a
    // change.
    const std::size_t index = *std::min_element(indexes.begin(), indexes.end());
    if (index >= m_items.size())
        return;
    const std::optional<std::size_t> old = m_selected;
    m_selected = index;
    m_selectedItem = m_items[index]->view();
    // Emitted on every accepted call, the same index included.
    emit selectionIndexesChanged();
    // A new index moves the marks and redraws the frame on a later pass, as its rounded corner
    // depends on whether index 0 is chosen; the same index only brings the arrow back in.
    if (old != m_selected) {
        animateSelection();
        QPointer<WNJIndicatorCollectionView> self(this);
        Scheduler::current().post([self] {
            if (self)
                self->updateSelectionViewImage();
        });
    } else {
        animateArrowIn();
    }
    // Runs in both cases: scrolls the swatch into view and reattaches the marks as m_showSelection
    // says.
    makeSelectedItemVisible();
}

double WNJIndicatorCollectionView::selectedCenter() const
{
    // Horizontal centre of the selected swatch in strip coordinates; 0 with no selection.
    return m_selectedItem ? m_selectedItem->x() + m_itemSize.width() / 2.0 : 0.0;
}

int WNJIndicatorCollectionView::scaled(int length) const
{
    return qRound(length * scale());
}

double WNJIndicatorCollectionView::scale() const
{
    // Swatch width over the plain side: a width of 63 gives 1.5.
    return static_cast<double>(m_itemSize.width()) / WNJICItemView::kSide;
}

QPoint WNJIndicatorCollectionView::selectionTarget(double center) const
{
    // Centred on the swatch; the frame's bottom rests on the scaled kRowBand line, its top its own
    // height above that.
    return {roundHalfAway(center - scaled(kSelectionWidth) / 2.0), scaled(kRowBand) - scaled(kSelectionHeight)};
}

QPoint WNJIndicatorCollectionView::arrowRest(double center) const
{
    const QAbstractScrollArea* scroll = enclosingScrollArea();
    const int rowHeight = scroll ? scroll->height() : height();
    // The arrow's bottom hangs kArrowOverhang (scaled) below the scroll area's height, or the
    // strip's own height outside one.
    return {roundHalfAway(center - scaled(kArrowWidth) / 2.0), rowHeight + scaled(kArrowOverhang) - scaled(kArrowHeight)};
}

QAbstractScrollArea* WNJIndicatorCollectionView::enclosingScrollArea() const
{
    // The nearest scroll area among all ancestors, not only the direct parent.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QAbstractScrollArea*>(up))
            return scroll;
    }
    return nullptr;
}

int WNJIndicatorCollectionView::arrowHiddenY() const
{
    // An arrow whose top is at the strip's height lies wholly below it.
    return height();
}

void WNJIndicatorCollectionView::applyMarkVisibility()
{
    // The frame needs only to be attached; the arrow must also not be hidden.
    if (m_selectionView)
        m_selectionView->setVisible(m_marksAttached);
    if (m_arrowView)
        m_arrowView->setVisible(m_marksAttached && !m_arrowHidden);
    // Raised only when shown, so they stay above the swatches.
    if (m_marksAttached) {
        if (m_selectionView)
            m_selectionView->raise();
        if (m_arrowView)
            m_arrowView->raise();
    }
}

void WNJIndicatorCollectionView::makeSelectedItemVisible()
{
    QAbstractScrollArea* scroll = enclosingScrollArea();
    if (m_selectedItem && scroll) {
        const QRect rect = m_selectedItem->geometry();
        QScrollBar* bar = scroll->horizontalScrollBar();
        const int visible = scroll->viewport()->width();
        // Scrolls just far enough: a swatch spanning 420 to 461 with the bar at 0 and a 300-pixel
        // viewport moves the bar to 462 - 300 = 162. A swatch already in view leaves the bar
        // alone.
        if (rect.left() < bar->value())
            bar->setValue(rect.left());
        else if (rect.right() + 1 > bar->value() + visible)
            bar->setValue(rect.right() + 1 - visible);
    }
    // The marks attach whenever the selection is shown.
    m_marksAttached = m_showSelection;
    applyMarkVisibility();
}

void WNJIndicatorCollectionView::animateSelection()
{
    // Both labels exist after these calls, so the code below uses them without checks.
    createSelectionView();
    createArrowView();
    const double center = selectedCenter();
    const QPoint frameTarget = selectionTarget(center);
    const QPoint rest = arrowRest(center);
    if (m_showSelection) {
        m_marksAttached = true;
        applyMarkVisibility();
        // Animates only in a visible window; otherwise it falls through and the marks jump into
        // place.
        if (window()->isVisible()) {
            QPointer<WNJIndicatorCollectionView> self(this);
            // The frame slides to its target while the arrow drops out of sight at its current x.
            NJAnimationGroup(kMoveDuration, "easeOut")
                .position(m_selectionView, frameTarget)
                .position(m_arrowView, QPoint(m_arrowView->x(), arrowHiddenY()))
                .completion([self, center, rest] {
                    if (!self)
                        return;
                    self->m_arrowHidden = true;
                    self->applyMarkVisibility();
                    // If the selection moved during the slide, a later call owns the arrow, and
                    // this one stops with it hidden.
                    if (self->selectedCenter() != center)
                        return;
                    // The arrow jumps sideways out of sight, then rises on a later pass under the
                    // new swatch.
                    self->m_arrowView->move(rest.x(), self->arrowHiddenY());
                    Scheduler::current().post([self, center, rest] {
                        if (!self || self->selectedCenter() != center)
                            return;
                        self->m_arrowHidden = false;
                        self->applyMarkVisibility();
                        NJAnimationGroup(kArrowDuration, "easeInOut").position(self->m_arrowView, rest).start();
                    });
                })
                .start();
            return;
        }
    }
    // Reached without animation: the arrow is unhidden and both marks are placed at once.
    m_arrowHidden = false;
    applyMarkVisibility();
    m_selectionView->move(frameTarget);
    m_arrowView->move(rest);
}

void WNJIndicatorCollectionView::animateArrowIn()
{
    // m_arrowIn is set even when there is no arrow yet, so a later call does nothing until
    // animateArrowOut clears it.
    if (m_arrowIn)
        return;
    m_arrowIn = true;
    if (!m_arrowView)
        return;
    const QPoint rest = arrowRest(selectedCenter());
    // Animates only when the arrow is away from its rest point.
    if (m_arrowView->pos() != rest)
        NJAnimationGroup(kArrowDuration).position(m_arrowView, rest).start();
}

void WNJIndicatorCollectionView::animateArrowOut()
{
    // Cleared first, so the next animateArrowIn runs.
    m_arrowIn = false;
    if (m_arrowView)
        NJAnimationGroup(kArrowDuration).position(m_arrowView, QPoint(m_arrowView->x(), arrowHiddenY())).start();
}

void WNJIndicatorCollectionView::createSelectionView()
{
    if (m_selectionView)
        return;
    m_selectionView = new QLabel(this);
    m_selectionView->setObjectName(QStringLiteral("selectionLabel"));
    m_selectionView->setGeometry(0, 0, scaled(kSelectionWidth), scaled(kSelectionHeight));
    // Clicks pass through the frame to the swatches beneath.
    m_selectionView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden until applyMarkVisibility decides otherwise.
    m_selectionView->hide();
    updateSelectionViewImage();
}

void WNJIndicatorCollectionView::createArrowView()
{
    if (m_arrowView)
        return;
    m_arrowView = new QLabel(this);
    m_arrowView->setObjectName(QStringLiteral("arrowLabel"));
    m_arrowView->setGeometry(0, 0, scaled(kArrowWidth), scaled(kArrowHeight));
    m_arrowView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrowView->hide();
    updateArrowViewImage();
}

void WNJIndicatorCollectionView::updateSelectionViewImage()
{
    if (!m_selectionView)
        return;
    // Only the first swatch gets a rounded corner; every other one gets an empty mask.
    const bool first = m_selected && *m_selected == 0;
    // The corner at the top of the left edge.
    const RoundedCornerMask corners = first ? roundedcorner::kMinXMinY : 0;
    const bool dark = themecolors::darkMode();
    // The strip's ground is dark in the dark theme and light in the light one: the frame
    // takes the other shade, and the lines the frame's opposite.
    const QColor frameColor = dark ? Qt::white : Qt::black;
    QColor outer = dark ? Qt::black : Qt::white;
    QColor inner = outer;
    // Dark theme: the outer hairline is fully transparent and the inner line opaque black. Light
    // theme: white at 25% outside and 50% inside.
    outer.setAlphaF(dark ? 0.0f : 0.25f);
    inner.setAlphaF(dark ? 1.0f : 0.5f);
    // Plain units; the painter's scale maps them onto the pixmap.
    const QRectF r(0, 0, kSelectionWidth, kSelectionHeight);
    const double half = kFrameWidth / 2;

    QPixmap pixmap = canvas(this, scaled(kSelectionWidth), scaled(kSelectionHeight));
    QPainter painter(&pixmap);
    // Drawn at the plain size and grown with the swatches.
    painter.scale(scale(), scale());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frameColor, kFrameWidth));
    // Inset by half the pen, so the 4-unit stroke fills exactly the outer 4 units of the image.
    painter.drawRect(r.adjusted(half, half, -half, -half));
    if (first)
        painter.drawPath(bezierpath::createRoundedCornerRect(r.adjusted(half, half, -half, -half), corners,
                                                             kOuterRadius, kOuterRadius));
    // Unantialiased at a half-unit inset, so the hairline lands on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(outer, 1.0));
    painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    QPainterPath path;
    double lineWidth = 0;
    // Above ratio 1 the rounded path is clipped to itself and stroked 2 wide, leaving its inner
    // half, 1 unit, visible. At ratio 1 the clip is the inner square and the path is inset a
    // further half unit and stroked 0.25 wide.
    if (pixmap.devicePixelRatio() > 1.0) {
        painter.setRenderHint(QPainter::Antialiasing);
        path = bezierpath::createRoundedCornerRect(r.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth),
                                                   corners, kInnerRadiusHiDPI, kInnerRadiusHiDPI);
        painter.setClipPath(path);
        lineWidth = 2.0;
    } else {
        painter.setClipRect(r.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth));
        const double inset = kFrameWidth + 0.5;
        path = bezierpath::createRoundedCornerRect(r.adjusted(inset, inset, -inset, -inset), corners, kInnerRadius,
                                                   kInnerRadius);
        lineWidth = 0.25;
    }
    painter.strokePath(path, QPen(inner, lineWidth));
    painter.end();
    m_selectionView->setPixmap(pixmap);
}

void WNJIndicatorCollectionView::updateArrowViewImage()
{
    if (!m_arrowView)
        return;
    // Pointing up, centred in the image.
    const QPainterPath triangle = [] {
        QPainterPath path;
        // Spans x 15 to 29 with its tip at 22; the base sits 2 units above the image's bottom and
        // the tip 7.5 above that.
        path.moveTo(15, kArrowHeight - 2);
        path.lineTo(22, kArrowHeight - 9.5);
        path.lineTo(29, kArrowHeight - 2);
        path.closeSubpath();
        return path;
    }();
    // Near black at 0.15 in the dark theme, pure white otherwise.
    const QColor fill = themecolors::white(themecolors::darkMode() ? kDarkArrowWhite : 1.0, 1.0);
    QPixmap pixmap = canvas(this, scaled(kArrowWidth), scaled(kArrowHeight));
    QPainter painter(&pixmap);
    painter.scale(scale(), scale());
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow is offset one unit upwards.
    imageblur::drawShadow(painter, QSize(kArrowWidth, kArrowHeight), QPointF(0, -1), kArrowShadowBlur,
                          QColor::fromRgbF(0, 0, 0, kArrowShadowAlpha),
                          [&](QPainter& shadow) { shadow.fillPath(triangle, Qt::black); });
    painter.fillPath(triangle, fill);
    painter.end();
    m_arrowView->setPixmap(pixmap);
}

void WNJIndicatorCollectionView::setShowSelection(bool show)
{
    // Without animation in both directions.
    if (show)
        showSelectionAnimated(false);
    else
        hideSelectionAnimated(false);
    update();
}

void WNJIndicatorCollectionView::showSelectionAnimated(bool animated)
{
    // Without animation the marks show at once, fully opaque.
    setMarks(true, animated ? 0.0 : 1.0, animated ? std::optional<double>(1.0) : std::nullopt);
}

void WNJIndicatorCollectionView::hideSelectionAnimated(bool animated)
{
    // The marks are detached at once here, whether or not a fade follows.
    setMarks(false, 1.0, animated ? std::optional<double>(0.0) : std::nullopt);
}

void WNJIndicatorCollectionView::setMarks(bool shown, double opacity, std::optional<double> fadeTo)
{
    // Opacity is set before visibility changes, so shown marks appear at the start value.
    for (QLabel* view : {m_selectionView, m_arrowView}) {
        if (view)
            NJAnimationGroup::setWidgetOpacity(view, opacity);
    }
    m_marksAttached = shown;
    applyMarkVisibility();
    if (fadeTo) {
        QPointer<QLabel> selection = m_selectionView;
        QPointer<QLabel> arrow = m_arrowView;
        // The fade starts on a later pass; QPointers skip labels deleted before it runs.
        Scheduler::current().post([selection, arrow, target = *fadeTo] {
            NJAnimationGroup group(kFadeDuration);
            for (QLabel* view : {selection.data(), arrow.data()}) {
                if (view)
                    group.opacity(view, target);
            }
            group.start();
        });
    }
    // Stored last; makeSelectedItemVisible and animateSelection read it.
    m_showSelection = shown;
}

void WNJIndicatorCollectionView::updateButtons()
{
    for (const auto& item : m_items)
        item->updateButton();
}

void WNJIndicatorCollectionView::updateImages()
{
    for (const auto& item : m_items)
        item->updateImage();
}

void WNJIndicatorCollectionView::initalizeAppearance()
{
    // Both images follow the current theme; the scroll area's viewport is repainted so the ground
    // behind the strip follows as well.
    updateArrowViewImage();
    updateSelectionViewImage();
    if (QAbstractScrollArea* scroll = enclosingScrollArea())
        scroll->viewport()->update();
}

void WNJIndicatorCollectionView::viewDidChangeBackingProperties()
{
    // Pixmaps are sized for one device ratio, so each is redrawn when the ratio changes.
    updateSelectionViewImage();
    updateArrowViewImage();
    updateImages();
}

std::optional<std::size_t> WNJIndicatorCollectionView::itemAtPointInWindow(const QPoint& windowPoint) const
{
    // Outside the strip, or with a zero item width that would divide by zero, nothing is hit.
    const QPoint point = mapFrom(window(), windowPoint);
    if (!rect().contains(point) || m_itemSize.width() <= 0)
        return std::nullopt;
    // x 100 with width 42 gives index 2. The strip can be wider than its content, so indexes past
    // the last colour give nothing.
    const auto index = static_cast<std::int32_t>(point.x() / m_itemSize.width());
    if (index < 0 || static_cast<std::size_t>(index) >= m_content.size())
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

void WNJIndicatorCollectionView::buttonClicked(WNJIndicatorCollectionItem& item)
{
    if (m_onButtonClick)
        m_onButtonClick(item);
}

void WNJIndicatorCollectionView::paintEvent(QPaintEvent*)
{
    // Only the first paint acts.
    if (m_initialized)
        return;
    m_initialized = true;
    if (!m_showSelection)
        return;
    // Selecting moves child widgets, which must not happen while painting.
    QPointer<WNJIndicatorCollectionView> self(this);
    // Selects the first swatch once, on a later pass.
    Scheduler::current().post([self] {
        if (self)
            self->setSelectionIndexes({0});
    });
}

void WNJIndicatorCollectionView::mousePressEvent(QMouseEvent* event)
{
    mouseDown(event, 1);
}

void WNJIndicatorCollectionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mouseDown(event, 2);
}

void WNJIndicatorCollectionView::mouseDown(QMouseEvent* event, int clickCount)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Selection happens before the drag starts.
    if (const auto index = itemAtPointInWindow(mapTo(window(), event->position().toPoint())))
        setSelectionIndexes({*index});
    QPointer<WNJIndicatorCollectionView> self(this);
    const QPointF mouse = event->globalPosition();
    const QPointF offset = mouse - QPointF(window()->frameGeometry().topLeft());
    // Global points grow upwards: the offset from the window's bottom left corner.
    viewadditions::dragWindowUntilMouseUp(this, QPointF(offset.x(), window()->frameGeometry().height() - offset.y()));
    if (!self || !m_selectedItem)
        return;
    // Alt with a single click runs the alternative action; a double click runs the double-click
    // callback; a plain single click ends here.
    if ((modifiers & Qt::AltModifier) && clickCount == 1) {
        if (m_onAlternativeActionClick)
            m_onAlternativeActionClick(*this);
    } else if (clickCount == 2 && m_onDoubleClick) {
        m_onDoubleClick();
    }
}

void WNJIndicatorCollectionView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Other keys are ignored so they reach the parent.
    if (key != Qt::Key_Left && key != Qt::Key_Right) {
        event->ignore();
        return;
    }
    event->accept();
    if (!m_selected)
        return;
    // Moves one swatch within bounds; at either end the key is still accepted but nothing changes.
    if (key == Qt::Key_Left && *m_selected > 0)
        setSelectionIndexes({*m_selected - 1});
    else if (key == Qt::Key_Right && *m_selected + 1 < m_content.size())
        setSelectionIndexes({*m_selected + 1});
}
