/*
 * Exercises the swatch strip inside its hidden-scroller scroll view through a fake application
 * whose scheduler stands in for time. SetUp builds a 400×60 window holding a 210×52 scroll view
 * that wraps a 210×50 strip of ten 42-pt swatches, so swatch i spans x 42·i to 42·i+41 with its
 * centre at 42·i+21. Tests drive the strip with direct calls, synthetic key and mouse events and
 * scheduler advances, then check selection indexes, mark positions, opacities and rendered pixels.
 * The selection frame sits at a swatch centre minus 22, so index 1 gives x 41 and index 2 gives x
 * 83.
 */
#include "uikit/swatches/WNJIndicatorCollectionView.h"

#include "uikit/swatches/WNJICItemView.h"
#include "uikit/swatches/WNJIndicatorCollectionItem.h"
#include "uikit/swatches/WNJIndicatorScrollView.h"

#include "foundation/Log.h"
#include "uikit/application/NamedImage.h"
#include "tests/uikit/FakeApplicationTest.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// A window that records the keys that reach it.
class KeyWindow final : public QWidget {
public:
    // Records each key that bubbles up from the strip, so a test can tell which keys the strip let
    // through.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
    std::vector<int> keys;
};

// Each test gets a fresh window, scroll view and ten-swatch strip, so state never carries between
// tests.
class WNJIndicatorCollectionViewTest : public FakeApplicationTest {
protected:
    void SetUp() override
    {
        FakeApplicationTest::SetUp();
        m_window = std::make_unique<KeyWindow>();
        m_window->resize(400, 60);
        // The window is the scroll view's parent, and setWidget below hands the strip to the
        // scroll view, so destroying the window destroys all three.
        m_scroll = WNJIndicatorScrollView::withHiddenScrollers(QRect(0, 0, 210, 52), m_window.get());
        m_strip = new WNJIndicatorCollectionView(QRect(0, 0, 210, 50), WNJICItemView::itemSize());
        m_scroll->setWidget(m_strip);
        // Gives the styling pass a callback; with none set, updateButtons logs once per item, as
        // MissingButtonStylingIsLogged shows.
        m_strip->setOnUpdateButton([](WNJIndicatorCollectionItem&) {});
        std::vector<Color> colors;
        // Red runs 0.0, 0.1 … 0.9, so each of the ten swatches has a distinct colour.
        for (int i = 0; i < 10; ++i)
            colors.push_back(Color::sRGB(i / 10.0, 0.5, 0.5));
        m_strip->setContent(colors);
    }
    void TearDown() override
    {
        // Destroys the widget tree while the fake application still exists, before the base class
        // tears it down.
        m_window.reset();
        FakeApplicationTest::TearDown();
    }

    // Sends the key straight to the strip with no modifiers; anything the strip ignores propagates
    // up to KeyWindow.
    void key(int code)
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(m_strip, &press);
    }
    // A click at the strip point; the drag loop it starts ends at once.
    void click(QPoint point, QEvent::Type type = QEvent::MouseButtonPress, Qt::KeyboardModifiers modifiers = {})
    {
        // The release has to be queued before the press is sent, because sendEvent does not return
        // until the press's drag loop ends; the zero timer fires inside that loop and posts the
        // release that stops it.
        QTimer::singleShot(0, m_strip, [this, point] {
            auto* release = new QMouseEvent(QEvent::MouseButtonRelease, point, m_strip->mapToGlobal(point),
                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::postEvent(m_strip, release);
        });
        // The type parameter lets the same helper send a double-click press, and modifiers such as
        // Alt apply to the press only.
        QMouseEvent press(type, point, m_strip->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(m_strip, &press);
    }
    // Reduces the selection to its first index, or -1 when nothing is selected.
    int selected() const
    {
        const auto indexes = m_strip->selectionIndexes();
        return indexes.empty() ? -1 : static_cast<int>(indexes.front());
    }

    std::unique_ptr<KeyWindow> m_window;
    WNJIndicatorScrollView* m_scroll = nullptr;
    WNJIndicatorCollectionView* m_strip = nullptr;
};

TEST_F(WNJIndicatorCollectionViewTest, SelectionIgnoresNothingAndIndexesPastTheEnd)
{
    // Counts selectionIndexesChanged signals, so the test can show that ignored calls emit
    // nothing.
    int announcements = 0;
    QObject::connect(m_strip, &WNJIndicatorCollectionView::selectionIndexesChanged, [&] { ++announcements; });
    m_strip->setSelectionIndexes({3});
    EXPECT_EQ(selected(), 3);
    EXPECT_EQ(m_strip->selectedItem(), m_strip->itemAtIndex(3)->view());
    // Neither an empty set nor index 10 (one past the last of ten) changes the selection, and
    // neither emits, so only the first call is announced.
    m_strip->setSelectionIndexes({});
    m_strip->setSelectionIndexes({10});
    EXPECT_EQ(selected(), 3);
    EXPECT_EQ(announcements, 1);

    // A shorter content drops a selection past its end.
    m_strip->setContent({Color::black(), Color::white()});
    EXPECT_EQ(selected(), -1);
    EXPECT_EQ(m_strip->selectedItem(), nullptr);
    // With no content, even index 0 is out of range and is ignored.
    m_strip->setContent({});
    m_strip->setSelectionIndexes({0});
    EXPECT_EQ(selected(), -1);
}

TEST_F(WNJIndicatorCollectionViewTest, MarksGlideToTheSelectionInTwoStages)
{
    // Marks glide only while the window is shown; HiddenWindowPlacesTheMarksAtOnce covers the
    // hidden case.
    m_window->show();
    m_strip->setSelectionIndexes({2});
    // Centre 105: the frame goes to x 83, the arrow rests 2 pt into the row's bottom band.
    m_scheduler.advance(NJAnimationGroup::kFrameInterval * 2);
    EXPECT_GT(m_strip->selectionView()->x(), 0);
    EXPECT_LT(m_strip->selectionView()->x(), 83);
    // After the move stage the frame is at 83 and the arrow is aligned with it but still below its
    // resting y, so the arrow rises in a second stage.
    m_scheduler.advance(WNJIndicatorCollectionView::kMoveDuration);
    EXPECT_EQ(m_strip->selectionView()->pos(), QPoint(83, 0));
    EXPECT_EQ(m_strip->arrowView()->x(), 83);
    EXPECT_GT(m_strip->arrowView()->y(), 42);
    m_scheduler.advance(WNJIndicatorCollectionView::kArrowDuration + 0.05);
    // Resting y is 52 + 2 − 12 = 42, the same y the other tests expect for the arrow.
    EXPECT_EQ(m_strip->arrowView()->pos(), QPoint(83, 52 + 2 - 12));
    EXPECT_TRUE(m_strip->arrowView()->isVisible());

    // A newer selection while the stages run wins.
    m_strip->setSelectionIndexes({4});
    // Changing the selection to index 1 partway through the glide to 4 still ends with both marks
    // at index 1's x of 41.
    m_scheduler.advance(0.05);
    m_strip->setSelectionIndexes({1});
    m_scheduler.advance(1);
    EXPECT_EQ(m_strip->selectionView()->pos(), QPoint(41, 0));
    EXPECT_EQ(m_strip->arrowView()->pos(), QPoint(41, 42));
}

TEST_F(WNJIndicatorCollectionViewTest, HiddenWindowPlacesTheMarksAtOnce)
{
    // With the window hidden, marks jump straight to index 1's position with no scheduler advance.
    m_strip->setSelectionIndexes({1});
    EXPECT_EQ(m_strip->selectionView()->pos(), QPoint(41, 0));
    EXPECT_EQ(m_strip->arrowView()->pos(), QPoint(41, 42));
    m_strip->hideSelectionAnimated(false);
    EXPECT_FALSE(m_strip->selectionView()->isVisibleTo(m_strip));
    // Selecting while the frame is hidden keeps it hidden but still moves it, here to 5·42 + 21 −
    // 22 = 209.
    m_strip->setSelectionIndexes({5});
    EXPECT_FALSE(m_strip->selectionView()->isVisibleTo(m_strip));
    EXPECT_EQ(m_strip->selectionView()->x(), 5 * 42 + 21 - 22);
}

TEST_F(WNJIndicatorCollectionViewTest, ReselectingOnlyBringsTheArrowBack)
{
    m_window->show();
    m_strip->setSelectionIndexes({1});
    m_scheduler.advance(1);
    // The arrow drops to the strip's height (50), below its resting y of 42.
    m_strip->animateArrowOut();
    m_scheduler.advance(1);
    EXPECT_EQ(m_strip->arrowView()->y(), m_strip->height());
    EXPECT_FALSE(m_strip->arrowIn());
    // Selecting the index already selected only brings the arrow back; the frame stays at 41.
    m_strip->setSelectionIndexes({1});
    EXPECT_TRUE(m_strip->arrowIn());
    m_scheduler.advance(1);
    EXPECT_EQ(m_strip->arrowView()->pos(), QPoint(41, 42));
    EXPECT_EQ(m_strip->selectionView()->pos(), QPoint(41, 0));
}

TEST_F(WNJIndicatorCollectionViewTest, FadesRunOnTheNextTurnOverPointFourSeconds)
{
    m_strip->setSelectionIndexes({0});
    // Hiding with animation clears showSelection at once, while the opacity fades over time.
    m_strip->hideSelectionAnimated(true);
    EXPECT_FALSE(m_strip->showSelection());
    m_scheduler.advance(0.2);
    // Halfway through a 0.4 s fade, opacity is about 0.5.
    EXPECT_NEAR(NJAnimationGroup::widgetOpacity(m_strip->selectionView()), 0.5, 0.05);
    m_strip->showSelectionAnimated(true);
    // Right after showSelectionAnimated the arrow is still fully transparent, but the frame is
    // already visible to the strip.
    EXPECT_EQ(NJAnimationGroup::widgetOpacity(m_strip->arrowView()), 0.0);
    EXPECT_TRUE(m_strip->selectionView()->isVisibleTo(m_strip));
    // 0.41 s is just past the 0.4 s fade, so both marks reach full opacity.
    m_scheduler.advance(0.41);
    EXPECT_EQ(NJAnimationGroup::widgetOpacity(m_strip->arrowView()), 1.0);
    EXPECT_EQ(NJAnimationGroup::widgetOpacity(m_strip->selectionView()), 1.0);
}

TEST_F(WNJIndicatorCollectionViewTest, ArrowKeysStayInTheStripOtherKeysReachTheWindow)
{
    // With nothing selected, Right selects nothing.
    key(Qt::Key_Right);
    EXPECT_EQ(selected(), -1);
    m_strip->setSelectionIndexes({0});
    // Left at index 0 and Right at index 9 clamp instead of wrapping.
    key(Qt::Key_Left);
    EXPECT_EQ(selected(), 0);
    key(Qt::Key_Right);
    EXPECT_EQ(selected(), 1);
    m_strip->setSelectionIndexes({9});
    key(Qt::Key_Right);
    EXPECT_EQ(selected(), 9);
    key(Qt::Key_Left);
    EXPECT_EQ(selected(), 8);
    // No arrow key reached the window, even at the ends where the selection did not move.
    EXPECT_TRUE(m_window->keys.empty());
    // Return is not handled by the strip, so it propagates to the window.
    key(Qt::Key_Return);
    EXPECT_EQ(m_window->keys, std::vector<int> {Qt::Key_Return});
}

TEST_F(WNJIndicatorCollectionViewTest, ClicksSelectAndReachTheirCallbacks)
{
    m_window->show();
    int doubles = 0;
    int alternatives = 0;
    m_strip->setOnDoubleClick([&] { ++doubles; });
    m_strip->setOnAlternativeActionClick([&](WNJIndicatorCollectionView& strip) {
        EXPECT_EQ(&strip, m_strip);
        ++alternatives;
    });
    // x 130 falls in swatch 3 (126–167); a plain click fires neither callback.
    click(QPoint(130, 20));
    EXPECT_EQ(selected(), 3);
    EXPECT_EQ(doubles + alternatives, 0);
    // Alt-click selects swatch 1 (x 50) and takes the alternative-action path instead of the
    // double-click path.
    click(QPoint(50, 20), QEvent::MouseButtonPress, Qt::AltModifier);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(alternatives, 1);
    EXPECT_EQ(doubles, 0);
    // A double-click press both selects swatch 0 and runs the double-click callback.
    click(QPoint(10, 20), QEvent::MouseButtonDblClick);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(alternatives, 1);

    // The lookup takes window coordinates; strip x 85 maps to swatch 2, and a point left of the
    // window hits no swatch.
    EXPECT_EQ(m_strip->itemAtPointInWindow(m_strip->mapTo(m_window.get(), QPoint(85, 5))), 2U);
    EXPECT_EQ(m_strip->itemAtPointInWindow(QPoint(-5, 5)), std::nullopt);
}

TEST_F(WNJIndicatorCollectionViewTest, FirstPaintSelectsTheFirstSwatch)
{
    // Grabbing forces a paint, which initializes the strip; the first-swatch selection waits for a
    // scheduled task.
    m_strip->grab();
    EXPECT_TRUE(m_strip->isInitialized());
    m_scheduler.runPending();
    EXPECT_EQ(selected(), 0);
}

TEST_F(WNJIndicatorCollectionViewTest, FavouriteButtonBlinksAndReportsPresses)
{
    WNJIndicatorCollectionItem* item = m_strip->itemAtIndex(2);
    WNJIndicatorCollectionItem* pressed = nullptr;
    m_strip->setOnButtonClick([&](WNJIndicatorCollectionItem& clicked) { pressed = &clicked; });
    // The favourite button reports the item it belongs to, not an index.
    item->button()->click();
    EXPECT_EQ(pressed, item);

    m_window->show();
    // The button is hidden at once, then toggles every third of 0.4 s; the extra 1e-6 pushes each
    // advance just past a toggle point.
    item->blinkButton(0.4);
    std::vector<bool> seen {item->button()->isVisible()};
    for (int step = 0; step < 3; ++step) {
        m_scheduler.advance(0.4 / 3 + 1e-6);
        seen.push_back(item->button()->isVisible());
    }
    EXPECT_EQ(seen, (std::vector<bool> {false, true, false, true}));
}

TEST_F(WNJIndicatorCollectionViewTest, MissingButtonStylingIsLogged)
{
    m_strip->setOnUpdateButton({});
    logging::Capture log;
    m_strip->updateButtons();
    // One log line for each of the ten swatches.
    EXPECT_EQ(log.lines(), std::vector<std::string>(10, "Not set!"));
}

// Renders one swatch's colour into a 42×42 transparent image, the swatch size, for pixel checks.
QImage swatch(WNJIndicatorCollectionItem& item)
{
    QImage image(42, 42, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.drawColorImage(painter, QRectF(0, 0, 42, 42));
    return image;
}

TEST_F(WNJIndicatorCollectionViewTest, SwatchShowsTranslucencyOverBlackAndWhite)
{
    // Covers a half-transparent red, a fully clear colour and an opaque colour.
    m_strip->setContent({Color::sRGB(1, 0, 0, 0.5), Color::sRGB(0, 0, 0, 0), Color::sRGB(0.2, 0.4, 0.6)});
    const QImage translucent = swatch(*m_strip->itemAtIndex(0));
    // Upper right over black, lower left over white.
    EXPECT_EQ(QColor(translucent.pixel(30, 8)), QColor(128, 0, 0));
    EXPECT_EQ(QColor(translucent.pixel(8, 30)), QColor(255, 127, 127));

    // The clear colour shows the triangle, under the strip's background when it has one.
    for (const std::optional<Color>& background : {std::optional<Color>(), std::optional<Color>(Color())}) {
        m_strip->setBackgroundColor(background);
        const QImage clear = swatch(*m_strip->itemAtIndex(1));
        EXPECT_EQ(QColor(clear.pixel(30, 8)), QColor(Qt::black)) << background.has_value();
        EXPECT_EQ(QColor(clear.pixel(8, 30)), QColor(Qt::white)) << background.has_value();
    }
    // Half-alpha green behind a clear swatch blends like the red above, giving 0,128,0 over black
    // and 127,255,127 over white.
    m_strip->setBackgroundColor(Color::sRGB(0, 1, 0, 0.5));
    const QImage tinted = swatch(*m_strip->itemAtIndex(1));
    EXPECT_EQ(QColor(tinted.pixel(30, 8)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(tinted.pixel(8, 30)), QColor(127, 255, 127));
    // An opaque background hides the triangles completely.
    m_strip->setBackgroundColor(Color::sRGB(0, 1, 0));
    EXPECT_EQ(QColor(swatch(*m_strip->itemAtIndex(1)).pixel(20, 20)), QColor(0, 255, 0));

    const QImage opaque = swatch(*m_strip->itemAtIndex(2));
    const QColor middle(opaque.pixel(20, 20));
    // sRGB 0.2, 0.4, 0.6 scaled by 255 is 51, 102, 153.
    EXPECT_EQ(middle, QColor(51, 102, 153));
    // The right edge line and the shadow along the bottom darken the colour.
    EXPECT_LT(QColor(opaque.pixel(41, 20)).blue(), middle.blue());
    EXPECT_LT(QColor(opaque.pixel(20, 41)).blue(), QColor(opaque.pixel(20, 38)).blue());
    EXPECT_LT(QColor(opaque.pixel(20, 38)).blue(), middle.blue());
}

TEST_F(WNJIndicatorCollectionViewTest, SelectionFrameRoundsItsInnerCornerOnlyOnTheFirstSwatch)
{
    // runPending completes the scheduled work, so the frame pixmap matches the new index.
    m_strip->setSelectionIndexes({3});
    m_scheduler.runPending();
    const QImage square = m_strip->selectionView()->pixmap().toImage();
    m_strip->setSelectionIndexes({0});
    m_scheduler.runPending();
    const QImage rounded = m_strip->selectionView()->pixmap().toImage();
    // Just inside the frame at the top left corner, and the same at the top right.
    EXPECT_NE(square.pixel(4, 4), rounded.pixel(4, 4));
    EXPECT_EQ(square.pixel(39, 4), rounded.pixel(39, 4));
    // The dark frame on the light theme's ground.
    EXPECT_EQ(QColor(rounded.pixel(22, 2)), QColor(Qt::black));

    const QImage arrow = m_strip->arrowView()->pixmap().toImage();
    // The arrow has a white body at (22, 8), and (16, 3) is close to transparent.
    EXPECT_EQ(QColor(arrow.pixel(22, 8)), QColor(Qt::white));
    EXPECT_LT(qAlpha(arrow.pixel(16, 3)), 40);
}

TEST_F(WNJIndicatorCollectionViewTest, TheSelectionFrameIsLightOnTheDarkThemesGround)
{
    // Switching the stored interface to dark and notifying the theme change makes the rebuilt
    // frame draw white at (22, 2).
    m_defaults.setObject("userInterface", Value("dark"));
    m_app->themeChanged();
    m_strip->setSelectionIndexes({3});
    m_strip->initalizeAppearance();
    EXPECT_EQ(QColor(m_strip->selectionView()->pixmap().toImage().pixel(22, 2)), QColor(Qt::white));
}

TEST_F(WNJIndicatorCollectionViewTest, AFavouritesStarShowsWholeInsideTheFrameOnYellow)
{
    m_strip->setOnUpdateButton(
        [](WNJIndicatorCollectionItem& item) { item.button()->setIcon(QIcon(namedImage("sample-fav-active"))); });
    const QColor yellow(Qt::yellow);
    m_strip->setContent({Color::sRGB(1, 1, 0)});
    m_window->show();
    // Real exposure is needed so grab renders the button icon.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // The first swatch alone, and as the strip shows it selected.
    const QImage unframed = m_strip->itemAtIndex(0)->view()->grab().toImage();
    m_strip->setSelectionIndexes({0});
    m_scheduler.advance(1);
    const QImage framed = m_strip->grab(QRect(QPoint(0, 0), WNJICItemView::itemSize())).toImage();
    int starPixels = 0;
    int covered = 0;
    int dark = 0;
    // The star with its outline, a pixel round the button.
    const QRect star = m_strip->itemAtIndex(0)->button()->geometry().adjusted(-1, -1, 1, 1) & unframed.rect();
    for (int y = star.top(); y <= star.bottom(); ++y) {
        for (int x = star.left(); x <= star.right(); ++x) {
            const QRgb pixel = unframed.pixel(x, y);
            // Pixels whose gray level is within 12 of yellow's count as background and are
            // skipped.
            if (std::abs(qGray(pixel) - qGray(yellow.rgb())) < 12)
                continue;
            ++starPixels;
            dark += qGray(pixel) < 100;
            // A star pixel counts as covered when the selected rendering differs from the unframed
            // one, and none may differ.
            covered += framed.pixel(x, y) != pixel;
        }
    }
    EXPECT_GT(starPixels, 60);
    EXPECT_EQ(covered, 0);
    // Dark sets the gold off from the yellow.
    EXPECT_GT(dark, 25);
}

TEST_F(WNJIndicatorCollectionViewTest, ScrollingGlidesAndKnowsWhenItWouldNotMove)
{
    m_window->show();
    // A 0.4 target from offset 0 moves nothing, so no animation starts and nothing is scheduled.
    m_scroll->scrollToXPosition(0.4f);
    EXPECT_FALSE(m_scroll->scrollAnimation());
    EXPECT_EQ(m_scheduler.pendingCount(), 0U);

    m_scroll->scrollToXPosition(200);
    EXPECT_TRUE(m_scroll->scrollAnimation());
    // 52.5 is a quarter of the 210 pt width; a 10 pt scroll gives exactly 0.3 instead.
    const double duration = WNJScrollView::scrollDuration(200, 210);
    EXPECT_NEAR(duration, 0.3 * 52.5 / 200, 1e-9);
    m_scheduler.advance(duration / 2);
    EXPECT_GT(m_scroll->horizontalScrollBar()->value(), 0);
    EXPECT_LT(m_scroll->horizontalScrollBar()->value(), 200);
    m_scheduler.advance(duration);
    EXPECT_EQ(m_scroll->horizontalScrollBar()->value(), 200);
    EXPECT_FALSE(m_scroll->scrollAnimation());
    EXPECT_EQ(WNJScrollView::scrollDuration(10, 210), 0.3);
}

TEST_F(WNJIndicatorCollectionViewTest, ClipViewDrawsSeparatorsAtSwatchBoundaries)
{
    // Removing the strip exposes the viewport's own drawing.
    delete m_scroll->takeWidget();
    QImage image(m_scroll->viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    m_scroll->viewport()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Over white the lines darken only where they fall.
    const int between = qRed(image.pixel(21, 20));
    EXPECT_LT(qRed(image.pixel(42, 20)), between);
    EXPECT_LT(qRed(image.pixel(84, 20)), between);
    EXPECT_EQ(qRed(image.pixel(63, 20)), between);
    EXPECT_LT(qRed(image.pixel(100, image.height() - 1)), between);
}

} // namespace
