/*
 * Drives the overlay's format table through OverlayFixture: keyboard moves of the selection, page
 * size, the slim scroller that flashes over the rows, clicks that export a row to the clipboard,
 * drags that move the window, and the cells' icon names and text contrast. Most input goes through
 * QTest. A press's follow-up events are instead posted to the viewport from a zero-delay timer
 * queued before the press, so that they can arrive while the press is still being handled. Timed
 * effects are checked by advancing the fixture's manual clock with settle.
 */
#include "OverlayFixture.h"

#include "overlay/NJFormatCellView.h"
#include "uikit/application/ThemeColors.h"
#include "uikit/views/WNJSlimScroller.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

class NJFormatTableViewTest : public OverlayFixture {
protected:
    // Mouse events as a drag loop reads them, at a point of the table's viewport.
    void post(QEvent::Type type, QPoint local)
    {
        // The global point is both set as the cursor position and carried in the event, so the two
        // readings agree.
        const QPoint global = table()->viewport()->mapToGlobal(local);
        // The table reads the pointer's position when the button goes up.
        QCursor::setPos(global);
        // A release carries no held buttons; moves and presses hold the left one.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QCoreApplication::postEvent(table()->viewport(),
                                    new QMouseEvent(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons,
                                                    Qt::NoModifier));
    }
    // Centre of a row's cell in column 0, in viewport coordinates.
    QPoint rowCenter(int row) const { return table()->visualRect(table()->model()->index(row, 0)).center(); }
    void pressThen(int row, const std::function<void()>& afterPress)
    {
        // The follow-up is queued before the press so that it can run while the press is still
        // being handled.
        QTimer::singleShot(0, afterPress);
        QTest::mousePress(table()->viewport(), Qt::LeftButton, Qt::NoModifier, rowCenter(row));
    }
};

TEST_F(NJFormatTableViewTest, KeysMoveTheSelectionWithinTheList)
{
    open(numberedFormats(12));
    controller()->setSelectionIndex(3);
    // Twelve rows, so End goes to index 11, and Down there stays put.
    QTest::keyClick(table(), Qt::Key_End);
    EXPECT_EQ(selectedName(), "Format 11");
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(selectedName(), "Format 11");
    // Home and Up mirror this at the top: no wrap to the other end.
    QTest::keyClick(table(), Qt::Key_Home);
    EXPECT_EQ(selectedName(), "Format 0");
    QTest::keyClick(table(), Qt::Key_Up);
    EXPECT_EQ(selectedName(), "Format 0");
    // From index 0, PageDown moves by one page, so the index equals the page count.
    const std::size_t page = table()->pageItemCount();
    QTest::keyClick(table(), Qt::Key_PageDown);
    EXPECT_EQ(controller()->selectionIndex(), page);
    // The selected row is scrolled into view.
    QTest::keyClick(table(), Qt::Key_End);
    EXPECT_TRUE(table()->viewport()->rect().contains(rowCenter(11)));
}

TEST_F(NJFormatTableViewTest, ScrollingFlashesTheSlimScrollerOverTheRows)
{
    // Thirty rows overflow the viewport, giving the table room to scroll.
    open(numberedFormats(30));
    WNJSlimScroller* scroller = table()->overlayScroller();
    ASSERT_NE(scroller, nullptr);
    const int rowsWidth = table()->viewport()->width();
    // Hidden until a scroll happens.
    EXPECT_FALSE(scroller->isVisible());
    QTest::keyClick(table(), Qt::Key_End);
    EXPECT_TRUE(scroller->isVisible());
    // Drawn over the rows' right edge: the rows keep their width.
    EXPECT_EQ(table()->viewport()->width(), rowsWidth);
    EXPECT_EQ(scroller->geometry().right(), table()->viewport()->geometry().right());
    // The slim scroller mirrors the table's own scroll bar.
    EXPECT_EQ(scroller->value(), table()->verticalScrollBar()->value());
    // The scroller's position plus the knob's centre within it.
    const QPoint knob = scroller->geometry().topLeft() + scroller->rectForPart(WNJSlimScroller::Part::Knob).center().toPoint();
    // Colour under the knob while it shows, compared with the same pixel after the flash.
    const QRgb shown = table()->grab().toImage().pixel(knob);
    // Advances the manual clock past the flash, with 0.05 s to spare for late frames.
    settle(NJFormatTableView::kFlashDuration + 0.05);
    EXPECT_FALSE(scroller->isVisible());
    EXPECT_NE(table()->grab().toImage().pixel(knob), shown);
    // Dragging its knob scrolls the rows.
    scroller->setValue(0);
    EXPECT_EQ(table()->verticalScrollBar()->value(), 0);
}

TEST_F(NJFormatTableViewTest, PagesAreTheRowsTheViewShowsLessOne)
{
    open(numberedFormats(12));
    // A view of its own at a known size, so the page count depends only on its height and row
    // height.
    NJFormatTableView view;
    view.setContentController(controller());
    view.resize(480, 200);
    EXPECT_EQ(view.pageItemCount(), 4u);
    // With rows this tall a page is still one row, not zero.
    view.setRowHeight(120);
    EXPECT_EQ(view.pageItemCount(), 1u);
}

TEST_F(NJFormatTableViewTest, WithoutSelectionDownSelectsTheFirstRowAndUpTheLast)
{
    open(numberedFormats(5));
    controller()->setSelectionIndex(std::nullopt);
    // With no selection, moving forward selects index 0 and paging up selects the last row, index
    // 4.
    table()->moveForward();
    EXPECT_EQ(controller()->selectionIndex(), 0u);
    controller()->setSelectionIndex(std::nullopt);
    table()->pageUp();
    EXPECT_EQ(controller()->selectionIndex(), 4u);
    // On an empty list, End and Up leave the selection empty.
    controller()->setContent({});
    table()->moveToEnding();
    table()->moveBackward();
    EXPECT_FALSE(controller()->selectionIndex());
}

TEST_F(NJFormatTableViewTest, AClickBlinksTheRowAndExportsIt)
{
    // The single history colour is rendered as hex digits after the format's name, without its
    // alpha.
    open(formats({"HEX", "CSS", "Swift"}), {Value("336699FF")});
    pressThen(1, [&] { post(QEvent::MouseButtonRelease, rowCenter(1)); });
    // The release runs within the press, so the clipboard already holds the export when pressThen
    // returns.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "CSS 336699");
    // The row shows unselected for a moment while the format stays selected.
    EXPECT_FALSE(table()->selectedRow());
    EXPECT_EQ(selectedName(), "CSS");
    // Advancing by the highlight duration brings the row's selected look back.
    settle(NJFormatTableView::kHighlightDuration);
    EXPECT_EQ(table()->selectedRow(), 1u);
}

TEST_F(NJFormatTableViewTest, AReleaseOverAnotherRowOrADragExportsNothing)
{
    open(formats({"HEX", "CSS", "Swift"}), {Value("336699FF")});
    // Cleared first, so an empty text shows that nothing was exported.
    QGuiApplication::clipboard()->clear();
    // The press selects Swift, but the release over HEX exports nothing.
    pressThen(2, [&] { post(QEvent::MouseButtonRelease, rowCenter(0)); });
    EXPECT_EQ(selectedName(), "Swift");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");

    const QPoint start = window()->pos();
    pressThen(1, [&] {
        // A move of 30 by 20 from the pressed point drags the window by the same offset instead of
        // exporting.
        post(QEvent::MouseMove, rowCenter(1) + QPoint(30, 20));
        post(QEvent::MouseButtonRelease, rowCenter(1) + QPoint(30, 20));
    });
    EXPECT_EQ(window()->pos(), start + QPoint(30, 20));
    EXPECT_EQ(selectedName(), "CSS");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

TEST_F(NJFormatTableViewTest, CellsNameTheirIconsByGroupThemeAndSelection)
{
    // With the second flag set the active suffix wins over the inverted one; spaces in the group
    // become underscores.
    EXPECT_EQ(NJFormatCellView::buttonImageName("css", false, true), "format-icon_css-inv");
    EXPECT_EQ(NJFormatCellView::buttonImageName("css", true, true), "format-icon_css-active");
    EXPECT_EQ(NJFormatCellView::buttonImageName("css", false, false), "format-icon_css");
    EXPECT_EQ(NJFormatCellView::buttonImageName("two words", false, false), "format-icon_two_words");
}

TEST_F(NJFormatTableViewTest, ValuesReadOnTheRowsGroundInBothThemes)
{
    // The rows' textured ground spans these greys.
    for (const auto& [dark, grounds] :
         {std::pair{false, std::vector<QColor>{QColor(0xF0F0F0), QColor(0xF8F8F8)}},
          std::pair{true, std::vector<QColor>{QColor(0x2E2E2E), QColor(0x363636)}}}) {
        // Value colour with its first flag off; it must read at 4.5 to 1 over each ground once
        // blended by its alpha.
        const QColor text = NJFormatCellView::exportFormatColor(false, dark);
        for (const QColor& ground : grounds) {
            const double a = text.alphaF();
            // Source-over blend: each channel is text × alpha + ground × (1 − alpha); at alpha 0.5
            // over 0xF0 it is the mean of the two.
            const QColor seen = QColor::fromRgbF(text.redF() * a + ground.redF() * (1 - a),
                                                 text.greenF() * a + ground.greenF() * (1 - a),
                                                 text.blueF() * a + ground.blueF() * (1 - a));
            // 4.5 is the WCAG AA threshold for normal text; a failure prints the theme flag and
            // the ground.
            EXPECT_GE(themecolors::contrastRatio(seen, ground), 4.5) << dark << " " << ground.name().toStdString();
        }
    }
}
