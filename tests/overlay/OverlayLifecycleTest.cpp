/*
 * Walks the overlay window from show to hide through the shared fixture: opening with formats,
 * swatches and preferences, exporting by keyboard and mouse, filtering, rendering slow formats in
 * the background, tooltips, losing the focus and painting the background. Tests that clear
 * m_waitForTexts do not wait at open for rows' texts and poll for them instead. settle() runs the
 * event loop, for a given time where a step is timed, so a test can check both sides of the filter
 * delay, the hide after an export or the picker's start.
 */
#include "OverlayFixture.h"

#include "uikit/shortcuts/KeyShortcut.h"
#include "uikit/shortcuts/NJShortcut.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

class OverlayLifecycleTest : public OverlayFixture {
protected:
    // Runs into the template engine's step limit: most of a second of work for no text.
    static Value slowFormat(const std::string& name)
    {
        // One empty loop wrapped in nine more gives ten nested loops over colorValues with no text
        // between them.
        std::string slow = "{{#each(colorValues)}}{{/each(colorValues)}}";
        for (int level = 0; level < 9; ++level)
            slow = "{{#each(colorValues)}}" + slow + "{{/each(colorValues)}}";
        return formatfixtures::exportFormat(name, "clipboard", "web", slow);
    }
    // Whether the row's text comes within 5 s, the texts delivered as they come.
    bool textComes(const std::string& name, const std::string& text)
    {
        QElapsedTimer timer;
        timer.start();
        // Polls in 5 ms slices of the event loop so texts the renderer posts are delivered, then
        // compares once more so a text arriving at the deadline still counts.
        while (table()->exportFormatForName(name) != text && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return table()->exportFormatForName(name) == text;
    }
};

TEST_F(OverlayLifecycleTest, TheWindowDeletesItsNoMatchLabelWhileTheLabelIsOutOfTheList)
{
    open(formats({"A"}));
    QPointer<QLabel> label;
    {
        // A second window on the same delegate and repository, destroyed when the block ends; its
        // label has no parent then, so the QPointer going null shows the window deleted it itself.
        const QVOverlayWindow other(*m_delegate, *m_repository);
        label = other.noMatchingFormatLabel();
        ASSERT_EQ(label->parentWidget(), nullptr);
    }
    EXPECT_TRUE(label.isNull());
}

TEST_F(OverlayLifecycleTest, ShowRendersEveryFormatForTheSelectedSwatchAndSelectsTheExportFormat)
{
    open(formats({"HEX", "CSS", "Swift"}), {Value("FF8000FF")}, {}, Dictionary{{"exportFormat", Value("CSS")}});
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(window()->colorsInvalid());
    EXPECT_EQ(selectedName(), "CSS");
    // Rows render the format's name and the colour as six lowercase hex digits with alpha left
    // out; a name with no row gives nullopt.
    EXPECT_EQ(table()->exportFormatForName("HEX"), "HEX ff8000");
    EXPECT_EQ(table()->exportFormatForName("Swift"), "Swift ff8000");
    EXPECT_EQ(table()->exportFormatForName("Unknown"), std::nullopt);
    EXPECT_FALSE(window()->emptyHistoryView()->isVisibleTo(window()));
    // The keyboard focus is taken on the platform, not only asked of Qt.
    EXPECT_EQ(m_platform->windowInput().focus(), window()->windowHandle()->winId());
}

TEST_F(OverlayLifecycleTest, ASlowFormatRendersBehindAPanelThatTypingAndEscapeReach)
{
    m_waitForTexts = false;
    open({format("HEX"), slowFormat("Slow")});
    // With no wait at open, the slow row is still rendering and has no text yet.
    EXPECT_TRUE(table()->formatRenderer().isRendering());
    EXPECT_EQ(table()->exportFormatForName("Slow"), std::nullopt);

    type(table(), "sl");
    settle();
    // One settle for the typing, one past the filter delay, one to the filter's end, before the
    // rows are read.
    settle(QVOverlayWindow::kFilterDelay);
    settle(kFilterEnd);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Slow"}));
    // Both Escapes go to the field while the slow format renders; once hidden, the renderer must
    // have stopped.
    QTest::keyClick(field(), Qt::Key_Escape);
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(table()->formatRenderer().isRendering());
}

TEST_F(OverlayLifecycleTest, ASlowFormatDelaysNoOtherRowOnShowOrOnASwatchMove)
{
    m_waitForTexts = false;
    open({slowFormat("Slow"), format("HEX")}, {Value("FF0000FF"), Value("0000FFFF")}, {},
         Dictionary{{"exportFormat", Value("HEX")}});
    // The HEX row's text arrives while Slow has none, both after open and after moving to the
    // second swatch.
    EXPECT_TRUE(textComes("HEX", "HEX ff0000"));
    EXPECT_EQ(table()->exportFormatForName("Slow"), std::nullopt);
    swatches()->historyCollectionView()->setSelectionIndexes({1});
    settle();
    EXPECT_TRUE(textComes("HEX", "HEX 0000ff"));
    EXPECT_EQ(table()->exportFormatForName("Slow"), std::nullopt);
}

TEST_F(OverlayLifecycleTest, WithoutColoursThePlaceholderShowsAndEveryRowSaysSo)
{
    // An export format that matches no row falls back to the first, HEX, and each row shows the
    // no-colour text.
    open(formats({"HEX", "CSS"}), {}, {}, Dictionary{{"exportFormat", Value("Missing")}});
    EXPECT_TRUE(window()->emptyHistoryView()->isVisibleTo(window()));
    EXPECT_FALSE(swatches()->isVisibleTo(window()));
    EXPECT_EQ(selectedName(), "HEX");
    EXPECT_EQ(table()->exportFormatForName("CSS"), "No color available.");

    // Without a colour an export starts the picker instead.
    EXPECT_FALSE(window()->exportWithSelectedFormat());
    EXPECT_TRUE(m_delegate->inPicking());
}

TEST_F(OverlayLifecycleTest, ReturnExportsTheSelectedFormatWithTheSelectedSwatchThenHides)
{
    open(formats({"HEX", "CSS"}), {Value("FF0000FF"), Value("0000FFFF")});
    // Down selects the CSS row and Right moves to the second swatch, whose blue the CSS row then
    // shows.
    QTest::keyClick(table(), Qt::Key_Down);
    QTest::keyClick(table(), Qt::Key_Right);
    settle();
    EXPECT_EQ(selectedName(), "CSS");
    EXPECT_EQ(table()->exportFormatForName("CSS"), "CSS 0000ff");
    QTest::keyClick(table(), Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "CSS 0000ff");
    EXPECT_EQ(m_delegate->exportFormat()->name(), "CSS");
    // The window hides between 100 and 130 ms after the export, so it is checked on both sides of
    // that.
    settle(0.1);
    EXPECT_TRUE(window()->isVisible());
    settle(0.03);
    EXPECT_FALSE(window()->isVisible());

    // Hidden, the overlay holds no colours and no rows; the next show selects the format used.
    EXPECT_TRUE(window()->colorsInvalid());
    EXPECT_TRUE(swatches()->historyColors().empty());
    EXPECT_TRUE(controller()->content().empty());
    show();
    EXPECT_EQ(selectedName(), "CSS");
}

TEST_F(OverlayLifecycleTest, ReturnInTheSearchFieldExportsOnce)
{
    open(formats({"HEX", "CSS"}), {Value("00FF00FF")});
    field()->setFocus();
    type(field(), "cs");
    settle(kFilterEnd);
    settle(kFilterEnd);
    // The spy counts clipboard writes from here on, so an export run by both the field and the
    // list would give 2.
    QSignalSpy writes(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    QTest::keyClick(field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "CSS 00ff00");
    EXPECT_EQ(writes.count(), 1);
}

TEST_F(OverlayLifecycleTest, ReturnRightAfterTypingExportsWhatTheWholeFilterSelects)
{
    // "css" alone leaves "CSS Hex" selected; "css rgb" leaves only "CSS RGB".
    open(formats({"HEX", "CSS Hex", "CSS RGB", "CSS HSL"}), {Value("336699FF")});
    // Each character goes to whichever widget has the focus when it is typed, 30 ms apart, since
    // the focus can move from the list to the field while typing.
    for (const QChar ch : QStringLiteral("css rgb")) {
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        settle(0.03);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "CSS RGB 336699");
}

TEST_F(OverlayLifecycleTest, ArrowsRightAfterTypingMoveThroughWhatTheWholeFilterLeaves)
{
    // "css" leaves "CSS Hex" selected and Down goes on to "CSS RGB"; "css h" leaves
    // "CSS Hex" again and Down goes on to "CSS HSL". The list, then the field, has the focus.
    open(formats({"HEX", "CSS Hex", "CSS RGB", "CSS HSL"}), {Value("336699FF")});
    type(table(), "css");
    // Down is sent right after the typing, before any settle, to the focus widget of that moment.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(selectedName(), "CSS RGB");
    settle();
    // After settling the field has the focus, so the rest of the filter is typed there.
    ASSERT_TRUE(field()->hasFocus());
    type(field(), " h");
    QTest::keyClick(field(), Qt::Key_Down);
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "CSS HSL 336699");
}

TEST_F(OverlayLifecycleTest, ADoubleClickOnARowExportsOnce)
{
    open(formats({"HEX", "CSS"}), {Value("00FF00FF")});
    QSignalSpy writes(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    QWidget* rows = table()->viewport();
    const QPoint point = table()->visualRect(table()->model()->index(1, 0)).center();
    const QPointF global = rows->mapToGlobal(QPointF(point));
    QCursor::setPos(global.toPoint());
    // Each event is built at the row's centre; a release carries no buttons held, the others the
    // left button.
    const auto mouse = [&](QEvent::Type type) {
        return new QMouseEvent(type, QPointF(point), global, Qt::LeftButton,
                               type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    };
    // The press waits for its release; the double click comes after it.
    for (const QEvent::Type type :
         {QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(rows, mouse(type));
    // Sent synchronously after the other three were queued, so they are handled after the press as
    // release, double click, release; posted events belong to Qt, this one to the unique_ptr.
    std::unique_ptr<QMouseEvent> press(mouse(QEvent::MouseButtonPress));
    QCoreApplication::sendEvent(rows, press.get());
    settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "CSS 00ff00");
    EXPECT_EQ(writes.count(), 1);
}

TEST_F(OverlayLifecycleTest, SwatchMovesInOneTurnRenderOnce)
{
    open(formats({"HEX"}), {Value("FF0000FF"), Value("00FF00FF"), Value("0000FFFF")});
    WNJIndicatorCollectionView* strip = swatches()->historyCollectionView();
    // Two selection changes in one turn: the text still shows the first swatch until the loop
    // runs, then only the last.
    strip->setSelectionIndexes({1});
    strip->setSelectionIndexes({2});
    EXPECT_EQ(table()->exportFormatForName("HEX"), "HEX ff0000");
    settle();
    EXPECT_EQ(table()->exportFormatForName("HEX"), "HEX 0000ff");
}

TEST_F(OverlayLifecycleTest, PickerTooltipShowsTheRecordedShortcut)
{
    // The archived shortcut is stored in preferences under PickColorShortCut, and the tooltip
    // shows it as Super+Shift+X.
    const auto archive = NJShortcut(7, 0x120000).data();
    open(formats({"HEX"}), {Value("FF0000FF")}, {},
         Dictionary{{"PickColorShortCut", Value::data(archive)}});
    EXPECT_EQ(window()->pickerButton()->toolTip(), QString::fromUtf8("Pick Color (Super+Shift+X)"));
    EXPECT_EQ(window()->colorPanelButton()->toolTip(), "Edit Color (Alt+Click or Super+Return)");

    // The title is the status menu's pick entry as it reads at the next show.
    m_delegate->hideOverlay();
    m_menu->pickTitle = "Pick a Colour";
    show();
    EXPECT_EQ(window()->pickerButton()->toolTip(), QString::fromUtf8("Pick a Colour (Super+Shift+X)"));
}

TEST_F(OverlayLifecycleTest, LosingTheFocusToAnotherProgramHidesOnALaterTurn)
{
    open(formats({"HEX"}));
    QWidget other;
    other.setObjectName("someWindow");
    other.show();
    QApplication::setActiveWindow(&other);
    settle();
    EXPECT_TRUE(window()->isVisible());

    QApplication::setActiveWindow(window());
    // With another window of this program active the overlay stays; with no active window it
    // hides, but only after the loop turns.
    QApplication::setActiveWindow(nullptr);
    EXPECT_TRUE(window()->isVisible());
    settle();
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(OverlayLifecycleTest, ThePickerButtonStartsThePickerALittleLater)
{
    open(formats({"HEX"}));
    window()->pickerButton()->click();
    // The picker starts between 90 and 110 ms after the click, and the window is hidden by then.
    settle(0.09);
    EXPECT_FALSE(m_delegate->inPicking());
    settle(0.02);
    EXPECT_TRUE(m_delegate->inPicking());
    EXPECT_FALSE(window()->isVisible());
}

namespace {

// The panel's background as its window or its shadow panel paints it.
QImage panelBackground(QVOverlayWindow& window)
{
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The window's own background routine paints into a transparent image, so any transparency
    // left is the background's.
    window.fillWindowBackground(painter, QRectF(image.rect()));
    return image;
}

// The least opacity inside the rounded corners.
int leastAlpha(const QImage& image)
{
    // Leaves out a margin of the radius plus one on each side so the rounded corners' transparency
    // does not count; an image no wider than twice that margin gives 255.
    const int corner = static_cast<int>(QVOverlayWindow::kBackgroundRadius) + 1;
    int least = 255;
    for (int y = corner; y < image.height() - corner; ++y)
        for (int x = corner; x < image.width() - corner; ++x)
            least = std::min(least, qAlpha(image.pixel(x, y)));
    return least;
}

} // namespace

TEST_F(OverlayLifecycleTest, NothingBehindTheLightPanelReadsThroughItsBackground)
{
    open(formats({"HEX"}), {Value("336699FF")}, {}, Dictionary{{"userInterface", Value("light")}});
    const QImage background = panelBackground(*window());
    // Opaque everywhere inside the corners and light near the bottom centre: gray above 200 of
    // 255.
    EXPECT_EQ(leastAlpha(background), 255);
    EXPECT_GT(qGray(background.pixel(background.width() / 2, background.height() - 10)), 200);
}

TEST_F(OverlayLifecycleTest, NothingBehindTheDarkPanelReadsThroughItsBackground)
{
    open(formats({"HEX"}), {Value("336699FF")}, {}, Dictionary{{"userInterface", Value("dark")}});
    // The dark preference must have switched the application to dark mode, or the darkness check
    // below proves nothing.
    ASSERT_TRUE(m_app->darkMode());
    const QImage background = panelBackground(*window());
    EXPECT_EQ(leastAlpha(background), 255);
    EXPECT_LT(qGray(background.pixel(background.width() / 2, background.height() - 10)), 100);
}
