/*
 * A list view of export formats. NJFormatListModel feeds it over an NJSearchArrayController, and
 * NJFormatCellView paints each row. The controller holds the selection index. The view mirrors it
 * into Qt's selection model, and m_applyingSelection keeps each side from echoing back to the
 * other. Export texts come from NJFormatRenderer and are kept by format name in m_exportFormats
 * for the cell view to read. Between beginUpdates and endUpdates the view records row rectangles
 * before and after a content change. setUpdateProgress then blends them while paintEvent draws the
 * rows itself, until finishUpdates.
 */
#include "NJFormatTableView.h"

#include "formats/processor/QVFormatProcessor.h"
#include "foundation/Scheduler.h"
#include "overlay/NJFormatCellView.h"
#include "overlay/NJFormatListModel.h"
#include "overlay/NJFormatRenderer.h"
#include "overlay/NJSearchArrayController.h"
#include "overlay/ScrollViewAdditions.h"
#include "uikit/application/NJApplication.h"
#include "uikit/views/ViewAdditions.h"
#include "uikit/views/WNJSlimScroller.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

NJFormatTableView::NJFormatTableView(QWidget* parent)
    : QListView(parent)
    , m_model(new NJFormatListModel(this))
{
    setModel(m_model);
    setItemDelegate(new NJFormatCellView(this));
    // Every row has m_rowHeight, so uniform sizes hold. The overlay scroller stands in for the
    // hidden scroll bars.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    viewport()->setAutoFillBackground(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The receiver runs on the view's thread through deliver(). It merges each batch into
    // m_exportFormats by name, creating the map on first use, and repaints.
    m_renderer = std::make_unique<NJFormatRenderer>([this](std::vector<NJFormatRenderer::Text> texts) {
        if (!m_exportFormats)
            m_exportFormats.emplace();
        for (NJFormatRenderer::Text& text : texts)
            m_exportFormats->insert_or_assign(std::move(text.name), RenderedText{std::move(text.text), std::move(text.shown)});
        viewport()->update();
    });
}

NJFormatTableView::~NJFormatTableView() = default;

void NJFormatTableView::setRowHeight(int height)
{
    // Two lines of text stand apart at any font size.
    m_rowHeight = std::max(1, viewadditions::scaledPixelSize(height, this));
    doItemsLayout();
}

void NJFormatTableView::setContentController(NJSearchArrayController* controller)
{
    // The old controller loses its observer so that it no longer calls into this view.
    if (m_contentController)
        m_contentController->setSelectionObserver(nullptr);
    m_contentController = controller;
    m_model->setContentController(controller);
    if (controller)
        controller->setSelectionObserver([this] { controllerSelectionChanged(); });
}

void NJFormatTableView::renderFormats()
{
    // The full list is rendered, not only the filtered rows, so filtering needs no new render.
    const QVFormatList formats = m_contentController ? m_contentController->fullList() : QVFormatList();
    const bool hasColor = m_hasSelectedColor && m_hasSelectedColor();
    // The last colour's texts would be wrong for this one.
    m_exportFormats.emplace();
    if (hasColor && m_processor) {
        m_renderer->render(*m_processor, formats);
        // Waits up to kRenderBudget so that quick formats appear in this very update; slower ones
        // arrive later through the receiver.
        m_renderer->waitForDone(kRenderBudget);
    } else {
        m_renderer->cancel();
        // Without a colour, every format reads kNoColorAvailable. With a colour but no processor,
        // every format reads empty.
        const QString text = hasColor ? QString() : QString::fromLatin1(kNoColorAvailable);
        for (const QVFormatDefinition& format : formats)
            m_exportFormats->insert_or_assign(format.name(), RenderedText{text.toStdString(), text});
    }
    viewport()->update();
}

void NJFormatTableView::stopRendering()
{
    m_renderer->cancel();
}

std::optional<std::string> NJFormatTableView::exportFormatForName(const std::string& name) const
{
    // Three outcomes: an empty string before any render, nullopt for a name not rendered yet, and
    // otherwise the full text.
    if (!m_exportFormats)
        return std::string();
    const auto found = m_exportFormats->find(name);
    if (found == m_exportFormats->end())
        return std::nullopt;
    return found->second.text;
}

QString NJFormatTableView::shownExportFormatForName(const std::string& name) const
{
    if (!m_exportFormats)
        return {};
    const auto found = m_exportFormats->find(name);
    return found == m_exportFormats->end() ? QString() : found->second.shown;
}

void NJFormatTableView::reloadData()
{
    // Any animation is dropped. The controller's selection is then put back into Qt's selection
    // model without being sent back.
    m_animatedRows.reset();
    m_model->reload();
    if (m_contentController && m_contentController->selectionIndex())
        showSelectedRows({*m_contentController->selectionIndex()});
}

// The row's rectangle in the viewport as if the list held count rows, with the scroll clamped to
// what such a list allows. With rowHeight 40, count 10 and a viewport 300 high, the offset is
// capped at 100, so a scroll of 150 puts row 3 at y 20.
QRect NJFormatTableView::laidOutRect(std::size_t row, std::size_t count) const
{
    const int documentHeight = static_cast<int>(count) * m_rowHeight;
    const int offset = std::clamp(verticalScrollBar()->value(), 0, std::max(0, documentHeight - viewport()->height()));
    return {0, static_cast<int>(row) * m_rowHeight - offset, viewport()->width(), m_rowHeight};
}

void NJFormatTableView::beginUpdates()
{
    // Must run before the controller's content changes, because it captures the old rows and their
    // places.
    m_rowsBefore = m_contentController ? m_contentController->currentObjects() : QVFormatList();
    m_rectsBefore.clear();
    for (std::size_t row = 0; row < m_rowsBefore.size(); ++row)
        m_rectsBefore.push_back(laidOutRect(row, m_rowsBefore.size()));
    m_removedRows.clear();
    m_insertedRows.clear();
}

void NJFormatTableView::endUpdates()
{
    reloadData();
    const QVFormatList rows = m_contentController ? m_contentController->currentObjects() : QVFormatList();
    std::vector<AnimatedRow> animated;
    // A new or inserted row fades in at its final place, with opacity going 0→1. A kept row slides
    // from its old rectangle at full opacity. Rows are matched by equality, so duplicates match
    // their first old occurrence.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const QRect to = laidOutRect(row, rows.size());
        const bool inserted = std::find(m_insertedRows.begin(), m_insertedRows.end(), row) != m_insertedRows.end();
        const auto before = std::find(m_rowsBefore.begin(), m_rowsBefore.end(), rows[row]);
        if (inserted || before == m_rowsBefore.end()) {
            animated.push_back({rows[row], to, to, 0, 1});
        } else {
            const QRect from = m_rectsBefore[static_cast<std::size_t>(before - m_rowsBefore.begin())];
            animated.push_back({rows[row], from, to, 1, 1});
        }
    }
    // Removed rows are given by their old index and fade out where they were.
    for (std::size_t row : m_removedRows) {
        if (row < m_rowsBefore.size())
            animated.push_back({m_rowsBefore[row], m_rectsBefore[row], m_rectsBefore[row], 1, 0});
    }
    m_rowsBefore.clear();
    m_rectsBefore.clear();
    m_animatedRows = std::move(animated);
    // The caller then drives setUpdateProgress from 0 to 1 and ends with finishUpdates.
    m_updateProgress = 0;
    viewport()->update();
}

void NJFormatTableView::setUpdateProgress(double progress)
{
    m_updateProgress = std::clamp(progress, 0.0, 1.0);
    viewport()->update();
}

void NJFormatTableView::finishUpdates()
{
    m_animatedRows.reset();
    viewport()->update();
}

double NJFormatTableView::rowOpacity(const QVFormatDefinition& format) const
{
    if (m_animatedRows) {
        for (const AnimatedRow& row : *m_animatedRows) {
            if (row.format == format)
                return row.fromOpacity + (row.toOpacity - row.fromOpacity) * m_updateProgress;
        }
        // While animating, a format not among the animated rows is invisible.
        return 0;
    }
    const QVFormatList& rows = m_contentController ? m_contentController->currentObjects() : QVFormatList();
    return std::find(rows.begin(), rows.end(), format) != rows.end() ? 1 : 0;
}

void NJFormatTableView::paintEvent(QPaintEvent* event)
{
    // Only an animation bypasses QListView's own painting.
    if (!m_animatedRows) {
        QListView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    const auto* cell = static_cast<const NJFormatCellView*>(itemDelegate());
    const double p = m_updateProgress;
    auto blend = [p](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * p)); };
    for (const AnimatedRow& row : *m_animatedRows) {
        // Position blends and size is final. Going from y 80 to y 40 at p 0.25 gives y 70.
        const QRect rect(blend(row.from.x(), row.to.x()), blend(row.from.y(), row.to.y()), row.to.width(),
                         row.to.height());
        const double opacity = row.fromOpacity + (row.toOpacity - row.fromOpacity) * p;
        if (opacity <= 0 || !rect.intersects(event->rect()))
            continue;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = rect;
        // Each animated row gets State_Selected whenever any row is selected. paintRow still
        // highlights only the table's selected format.
        if (selectedRow())
            option.state |= QStyle::State_Selected;
        painter.setOpacity(opacity);
        cell->paintRow(&painter, option, row.format);
    }
}

std::optional<std::size_t> NJFormatTableView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    // Single selection: only the first selected row counts.
    return static_cast<std::size_t>(rows.first().row());
}

void NJFormatTableView::showSelectedRows(const std::vector<std::size_t>& rows)
{
    // The previous flag is restored, not cleared, so nested calls keep the outer call's state.
    // Only the first row is applied.
    const bool applying = m_applyingSelection;
    m_applyingSelection = true;
    const QModelIndex index = rows.empty() ? QModelIndex() : m_model->index(static_cast<int>(rows.front()));
    if (index.isValid())
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
    m_applyingSelection = applying;
    viewport()->update();
}

void NJFormatTableView::selectRowIndexes(const std::vector<std::size_t>& rows)
{
    const std::optional<std::size_t> first = rows.empty() ? std::nullopt : std::optional(rows.front());
    // This must be read before showSelectedRows changes selectedRow().
    const bool changed = first != selectedRow();
    showSelectedRows(rows);
    m_selectedFormat = first && m_contentController ? m_contentController->currentObjectAtIndex(*first) : std::nullopt;
    if (m_contentController) {
        const bool applying = m_applyingSelection;
        // Raising the flag makes controllerSelectionChanged return early when the controller
        // reports the change.
        m_applyingSelection = true;
        m_contentController->setSelectionIndex(first);
        m_applyingSelection = applying;
    }
    if (changed) {
        updateSelection();
        // Only a real change scrolls, and never during an update animation.
        if (!m_busyAnimating && first)
            scrollToRow(*first);
    }
}

void NJFormatTableView::controllerSelectionChanged()
{
    if (m_applyingSelection || !m_contentController)
        return;
    const auto index = m_contentController->selectionIndex();
    selectRowIndexes(index ? std::vector<std::size_t>{*index} : std::vector<std::size_t>{});
}

bool NJFormatTableView::selectRowWithFormat(const QVFormatDefinition& format)
{
    if (!m_contentController)
        return false;
    const QVFormatList& rows = m_contentController->currentObjects();
    // The search runs over the current, filtered rows and takes the first equal format.
    const auto found = std::find(rows.begin(), rows.end(), format);
    if (found == rows.end())
        return false;
    const auto row = static_cast<std::size_t>(found - rows.begin());
    if (selectedRow() != row)
        selectRowIndexes({row});
    return true;
}

void NJFormatTableView::tryToSelectFormat(const std::optional<QVFormatDefinition>& format)
{
    if (format && selectRowWithFormat(*format))
        return;
    // Falls back to the first row when the format is absent or filtered out; an empty list selects
    // nothing.
    if (m_contentController && m_contentController->currentObjectCount() > 0)
        selectRowIndexes({0});
}

void NJFormatTableView::updateSelection()
{
    viewport()->update();
}

std::optional<std::size_t> NJFormatTableView::topVisibleRow() const
{
    const QModelIndex index = indexAt(QPoint(1, 1));
    if (!index.isValid())
        return std::nullopt;
    return static_cast<std::size_t>(index.row());
}

void NJFormatTableView::scrollToSelection(std::size_t minimumRow)
{
    const auto row = selectedRow();
    if (!row)
        return;
    // A selection above minimumRow scrolls to the top instead.
    if (*row >= minimumRow)
        scrollToRow(*row);
    else
        scrollToTop();
}

void NJFormatTableView::scrollToRow(std::size_t row)
{
    // A row's top is row times rowHeight, so row 7 at height 40 sits at y 280.
    const auto y = static_cast<float>(row) * static_cast<float>(m_rowHeight);
    const auto itemHeight = static_cast<float>(m_rowHeight);
    if (!scrollviewadditions::isYPositionVisible(*this, y, itemHeight))
        scrollFormatsToY(y, itemHeight);
}

void NJFormatTableView::scrollFormatsToY(float y, float itemHeight)
{
    // A reload lays the rows out later; until then the scroll range is the old list's.
    executeDelayedItemsLayout();
    const auto documentHeight = static_cast<float>(m_model->rowCount() * m_rowHeight);
    y = std::clamp(y, 0.0f, std::max(0.0f, documentHeight));
    // y is clamped to the list's height and snapped to a row boundary. With rows 40 high, 130
    // becomes 120.
    const float target = std::roundf(y / itemHeight) * itemHeight;
    // A shorter list scrolls the view back by itself: the stored target counts only
    // while its band is still in view.
    if (target == m_clipY && scrollviewadditions::isYPositionVisible(*this, target, itemHeight))
        return;
    m_clipY = target;
    scrollviewadditions::scrollToYPosition(*this, target, itemHeight);
    // The scroller flashes only for scrolls outside an animation while the window is shown.
    if (!m_busyAnimating && window()->isVisible())
        flashScrollers();
}

void NJFormatTableView::scrollToTop()
{
    // Resetting m_clipY lets the next scrollFormatsToY to any row go through.
    m_clipY = 0;
    scrollviewadditions::scrollToYPosition(*this, 0, static_cast<float>(m_rowHeight));
}

void NJFormatTableView::setOverlayScroller(WNJSlimScroller* scroller)
{
    // The scroller is dereferenced without a check, so it must not be null. The previous one is
    // deleted, and the view's parenting takes ownership of the new one.
    delete m_overlayScroller;
    m_overlayScroller = scroller;
    scroller->setParent(this);
    scroller->hide();
    QScrollBar* own = verticalScrollBar();
    scroller->setRange(own->minimum(), own->maximum());
    scroller->setPageStep(own->pageStep());
    scroller->setValue(own->value());
    // The two bars follow each other's value. Each connection has the scroller as context, sender
    // or receiver, so it ends when that scroller is deleted.
    connect(own, &QScrollBar::rangeChanged, scroller, [scroller, own](int minimum, int maximum) {
        scroller->setRange(minimum, maximum);
        scroller->setPageStep(own->pageStep());
    });
    connect(own, &QScrollBar::valueChanged, scroller, &QScrollBar::setValue);
    connect(scroller, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    placeOverlayScroller();
}

void NJFormatTableView::placeOverlayScroller()
{
    if (!m_overlayScroller)
        return;
    const int width = static_cast<int>(WNJSlimScroller::scrollerWidth());
    const QRect area = viewport()->geometry();
    // The scroller hugs the viewport's right edge over its full height: with x 0 and width 300 it
    // starts at 300 minus its width.
    m_overlayScroller->setGeometry(area.right() + 1 - width, area.top(), width, area.height());
}

void NJFormatTableView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    placeOverlayScroller();
}

void NJFormatTableView::flashScrollers()
{
    ++m_flashCount;
    // Each flash bumps the generation, and the delayed hide acts only when no later flash has
    // happened. The scroller therefore stays up kFlashDuration after the last flash. QPointer
    // skips the hide when the view has gone.
    const unsigned long generation = ++m_flashGeneration;
    if (!m_overlayScroller)
        return;
    // Nothing to scroll, nothing to show.
    if (m_overlayScroller->maximum() > m_overlayScroller->minimum()) {
        m_overlayScroller->raise();
        m_overlayScroller->show();
    }
    QPointer<NJFormatTableView> self(this);
    Scheduler::current().schedule(kFlashDuration, [self, generation] {
        if (self && self->m_flashGeneration == generation && self->m_overlayScroller)
            self->m_overlayScroller->hide();
    });
}

std::size_t NJFormatTableView::pageItemCount() const
{
    // The rows that fit in the view's height, less one, and at least 1. A height of 300 with rows
    // of 40 gives 6.
    const double rows = std::trunc(static_cast<double>(height()) / m_rowHeight - 1);
    return rows < 1 ? 1 : static_cast<std::size_t>(rows);
}

void NJFormatTableView::moveToBeginning()
{
    // Only the controller's index changes here; the rows follow through
    // controllerSelectionChanged.
    if (m_contentController && !m_contentController->content().empty())
        m_contentController->setSelectionIndex(0);
}

void NJFormatTableView::moveToEnding()
{
    if (!m_contentController || m_contentController->content().empty())
        return;
    // Without a selection End lands on the first row.
    const std::size_t count = m_contentController->content().size();
    m_contentController->setSelectionIndex(m_contentController->selectionIndex() ? count - 1 : 0);
}

void NJFormatTableView::pageUp()
{
    moveSelectionWithDelta(-static_cast<long long>(pageItemCount()));
}

void NJFormatTableView::pageDown()
{
    moveSelectionWithDelta(static_cast<long long>(pageItemCount()));
}

void NJFormatTableView::moveSelectionWithDelta(long long delta)
{
    if (!m_contentController || m_contentController->content().empty())
        return;
    // Moves are clamped to the list. With 10 rows, selection 8 and delta +6, the result is 9. With
    // no selection, a negative delta lands on the last row and any other on the first. An
    // unchanged index is not set again.
    const auto count = static_cast<long long>(m_contentController->content().size());
    const auto first = m_contentController->selectionIndex();
    long long next = 0;
    if (first)
        next = std::clamp(static_cast<long long>(*first) + delta, 0LL, count - 1);
    else
        next = delta < 0 ? count - 1 : 0;
    if (!first || static_cast<long long>(*first) != next)
        m_contentController->setSelectionIndex(static_cast<std::size_t>(next));
}

// Returns whether the key moved the selection.
bool NJFormatTableView::keyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        moveBackward();
        return true;
    case Qt::Key_Down:
        moveForward();
        return true;
    case Qt::Key_Home:
        moveToBeginning();
        return true;
    case Qt::Key_End:
        moveToEnding();
        return true;
    case Qt::Key_PageUp:
        pageUp();
        return true;
    case Qt::Key_PageDown:
        pageDown();
        return true;
    default:
        return false;
    }
}

void NJFormatTableView::keyPressEvent(QKeyEvent* event)
{
    // What the table leaves goes up to the panel.
    if (!keyDown(event))
        event->ignore();
}

QRect NJFormatTableView::rectOfRow(std::size_t row) const
{
    return visualRect(m_model->index(static_cast<int>(row)));
}

void NJFormatTableView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons do nothing, and QListView's own press handling never runs.
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex hit = indexAt(event->position().toPoint());
    std::optional<std::size_t> row;
    if (hit.isValid()) {
        row = static_cast<std::size_t>(hit.row());
        // The row is selected on press, before any window drag starts.
        selectRowIndexes({*row});
    }
    // The view may be destroyed during the drag call, so it is checked through QPointer
    // afterwards.
    QPointer<NJFormatTableView> self(this);
    const QPointF mouse = event->globalPosition();
    const QRect frame = window()->frameGeometry();
    const QPointF offset = mouse - QPointF(frame.topLeft());
    // Global points grow upwards: the offset from the window's bottom left corner.
    const bool dragged = viewadditions::dragWindowUntilMouseUp(this, QPointF(offset.x(), frame.height() - offset.y()));
    if (!self || dragged || !row)
        return;
    // Where the mouse is now, not where the last event said.
    const QPoint released = viewport()->mapFromGlobal(QCursor::pos());
    // A click exports only when no drag happened and the cursor is still over the pressed row.
    if (rectOfRow(*row).contains(released))
        formatClicked();
}

// Left empty so that QListView's drag-selection and release handling never run.
void NJFormatTableView::mouseMoveEvent(QMouseEvent*)
{
}

void NJFormatTableView::mouseReleaseEvent(QMouseEvent*)
{
}

void NJFormatTableView::mouseDoubleClickEvent(QMouseEvent*)
{
    // The pair's first click has exported already.
}

void NJFormatTableView::formatClicked()
{
    // Without a callback a click neither highlights nor exports.
    if (!m_onFormatClick)
        return;
    highlightSelection();
    m_onFormatClick();
}

void NJFormatTableView::blinkSelection(double seconds)
{
    const auto row = selectedRow();
    if (!row)
        return;
    // Only Qt's selection is cleared; the controller and m_selectedFormat keep theirs, and
    // paintRow draws the row unselected until it comes back.
    showSelectedRows({});
    viewport()->update();
    QPointer<NJFormatTableView> self(this);
    const std::size_t restore = *row;
    Scheduler::current().schedule(seconds, [self, restore] {
        // The list may have changed meanwhile: only a row that still exists comes back.
        if (self && restore < static_cast<std::size_t>(self->m_model->rowCount())) {
            self->showSelectedRows({restore});
            self->viewport()->update();
        }
    });
}

void NJFormatTableView::initializeAppearance()
{
    // Stores the application's appearance name as a property on the view; without an application
    // it stays unset.
    if (const NJApplication* app = NJApplication::sharedApplication())
        setProperty(viewadditions::kAppearanceProperty, QString::fromStdString(app->getAppAppearanceName()));
    updateSelection();
}
