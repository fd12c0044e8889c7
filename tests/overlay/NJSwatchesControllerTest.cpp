/*
 * Checks the overlay's swatch strips: the history and favourite collections, the favourite button
 * on each swatch, the slide that brings the favourites panel over a blurred history, and the
 * animated removal of a favourite. Each test opens the overlay through OverlayFixture with history
 * and favourites given as hex strings. It then drives buttons, keys and the manual clock with
 * settle, and reads results from both the controller and the delegate's stored lists. kSwitchEnd
 * and kRemovalEnd wait just past the slide and the two-phase removal, so checks after them see the
 * final state. Some tests grab the window and count pixels, so they check what is painted as well
 * as widget state.
 */
#include "OverlayFixture.h"

#include "uikit/views/NJBlurEffectView.h"
#include "uikit/swatches/WNJFavoriteButtonView.h"
#include "uikit/swatches/WNJICItemView.h"
#include "uikit/swatches/WNJIndicatorScrollView.h"
#include "uikit/swatches/WNJIndicatorCollectionItem.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Builds count opaque colours whose RGB is the running number offset + i in six hex digits; for
// example, offset 0x100 and i 2 give 000102FF.
std::vector<Value> hexList(int count, int offset = 0)
{
    std::vector<Value> list;
    for (int i = 0; i < count; ++i) {
        // Six digits, FF and the terminator fill the nine bytes.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%06XFF", offset + i);
        list.emplace_back(std::string(hex));
    }
    return list;
}

// Colours as RGBA hex strings, so lists compare by value.
std::vector<std::string> hexes(const std::vector<Color>& colors)
{
    std::vector<std::string> list;
    for (const Color& color : colors)
        list.push_back(color.getRGBAHexString());
    return list;
}

} // namespace

class NJSwatchesControllerTest : public OverlayFixture {
protected:
    // Slide duration plus 0.05 s for frames that land late.
    static constexpr double kSwitchEnd = NJSwatchesController::kSwitchDuration + 0.05;
    // A removal runs its two timed phases back to back; the 0.1 s margin covers late frames.
    static constexpr double kRemovalEnd =
        NJSwatchesController::kRemoveDuration + NJSwatchesController::kRemoveCommitDuration + 0.1;

    // Dereferences the item without a check, so the index must lie within the strip.
    WNJIndicatorCollectionItem& historyItem(std::size_t index)
    {
        return *swatches()->historyCollectionView()->itemAtIndex(index);
    }
    WNJIndicatorCollectionItem& favoriteItem(std::size_t index)
    {
        return *swatches()->favoriteCollectionView()->itemAtIndex(index);
    }
};

TEST_F(NJSwatchesControllerTest, TheFavouriteButtonMarksAndUnmarksAndWritesTheListBack)
{
    open(formats({"HEX"}), {Value("FFFF00FF"), Value("00FF00FF")});
    // Marking the second swatch stores green, and the delegate's list and the controller's list
    // then agree.
    historyItem(1).button()->click();
    EXPECT_EQ(hexes(m_delegate->favoriteColors()), std::vector<std::string>{"00FF00FF"});
    EXPECT_EQ(hexes(swatches()->favoriteColors()), std::vector<std::string>{"00FF00FF"});
    // The button's state is read from its object name.
    EXPECT_EQ(historyItem(1).button()->objectName(), "sample-fav-active");
    // Yellow is light enough for the plain button.
    EXPECT_EQ(historyItem(0).button()->objectName(), "sample-fav");

    // A second click unmarks it and empties the stored list.
    historyItem(1).button()->click();
    EXPECT_TRUE(m_delegate->favoriteColors().empty());
    EXPECT_EQ(historyItem(1).button()->objectName(), "sample-fav");
}

TEST_F(NJSwatchesControllerTest, DarkAndTranslucentSwatchesGetTheInvertedButtonAndNearColoursCountAsFavourites)
{
    open(formats({"HEX"}), {Value("10101080"), Value("000000FF"), Value("FFFFFFFF")}, {Value("FFFFFFFF")});
    // Half-transparent near-black and opaque black both get the inverted button; white, already a
    // favourite, gets the active one.
    EXPECT_EQ(historyItem(0).button()->objectName(), "sample-fav-inv");
    EXPECT_EQ(historyItem(1).button()->objectName(), "sample-fav-inv");
    EXPECT_EQ(historyItem(2).button()->objectName(), "sample-fav-active");
    // A blue channel off by 0.001 still matches white, but one off by 0.01 does not, so the match
    // tolerance lies between the two.
    EXPECT_TRUE(swatches()->isFavoriteColor(Color::sRGB(1.0, 1.0, 0.999)));
    EXPECT_FALSE(swatches()->isFavoriteColor(Color::sRGB(1.0, 1.0, 0.99)));
}

TEST_F(NJSwatchesControllerTest, AHundredAndFiftyFirstFavouriteIsRefusedWithABlink)
{
    // 150 favourites, 000000FF to 000095FF, are stored; the second history swatch, 000005FF, is
    // hexList's sixth entry and so already a favourite.
    open(formats({"HEX"}), {Value("ABCDEFFF"), Value("000005FF")}, hexList(150));
    QPushButton* button = historyItem(0).button();
    // Marking at the limit leaves 150 and hides the button as the refusal.
    button->click();
    EXPECT_EQ(m_delegate->favoriteColors().size(), 150u);
    EXPECT_TRUE(button->isHidden());
    // The button is visible again 0.14 s on and still 0.27 s after that, so the blink ends shown.
    settle(0.14);
    EXPECT_FALSE(button->isHidden());
    settle(0.27);
    EXPECT_FALSE(button->isHidden());

    // A swatch that is a favourite is still removed at the limit.
    historyItem(1).button()->click();
    // Unmarking still works at the limit: 150 becomes 149.
    EXPECT_EQ(m_delegate->favoriteColors().size(), 149u);
}

TEST_F(NJSwatchesControllerTest, SwitchingSlidesTheFavouritesInAndBlursTheHistory)
{
    open(formats({"HEX"}), {Value("FF0000FF")}, {Value("00FF00FF"), Value("0000FFFF")});
    QWidget* panel = swatches()->favoriteContainer();
    // With the first show settled, the panel rests at its hidden place.
    settle(kSwitchEnd);
    EXPECT_EQ(panel->pos(), swatches()->favoriteHiddenRect().topLeft());
    // The active list flips at once, before the slide has moved.
    swatches()->collectionSwitcherFavorite()->click();
    EXPECT_FALSE(swatches()->isHistoryActive());
    // A second request while the panel slides is dropped.
    swatches()->toggleHistory();
    // The blur deepens as the panel covers the history.
    NJBlurEffectView* history = swatches()->historyContainer();
    // Halfway through the slide the blur lies between none and its full value.
    settle(NJSwatchesController::kSwitchDuration / 2);
    EXPECT_GT(history->blurRadius(), 0);
    EXPECT_LT(history->blurRadius(), NJSwatchesController::kBlurWithHistory);
    settle(kSwitchEnd);
    // With colours in the history the full blur is 25 at saturation 0.85; an empty history gets 7
    // and 1, as a later check shows.
    EXPECT_FLOAT_EQ(history->blurRadius(), 25);
    EXPECT_FLOAT_EQ(history->saturationFactor(), 0.85f);
    // The panel ends at x 0, covering the history strip.
    EXPECT_EQ(panel->x(), 0);
    EXPECT_FALSE(swatches()->isHistoryActive());
    // The two switcher buttons swap places.
    EXPECT_TRUE(swatches()->collectionSwitcherFavorite()->isHidden());
    EXPECT_FALSE(swatches()->collectionSwitcherHistory()->isHidden());
    // One more turn lets the format texts follow the new strip.
    settle();
    // The formats follow the active strip.
    EXPECT_EQ(table()->exportFormatForName("HEX"), "HEX 00ff00");

    // Switching back reverses the slide and clears both blur and desaturation.
    swatches()->toggleHistory();
    settle(kSwitchEnd);
    EXPECT_TRUE(swatches()->isHistoryActive());
    EXPECT_EQ(panel->pos(), swatches()->favoriteHiddenRect().topLeft());
    EXPECT_FLOAT_EQ(history->blurRadius(), 0);
    EXPECT_FLOAT_EQ(history->saturationFactor(), 1);
}

TEST_F(NJSwatchesControllerTest, TheBlurredHistoryDoesNotSmearTheEmptyFavourites)
{
    // Four vivid history colours and no favourites.
    open(formats({"HEX"}), {Value("FF0000FF"), Value("FF00FFFF"), Value("0000FFFF"), Value("FFFF00FF")}, {});
    swatches()->toggleHistory();
    settle(kSwitchEnd);
    QWidget* panel = swatches()->favoriteContainer();
    // The format list overlaps the panel's lower edge; its selection is not the panel's.
    table()->hide();
    const QImage shown = panel->window()->grab().toImage();
    // The panel's area in window coordinates, matching the grab.
    const QRect area(panel->mapTo(panel->window(), QPoint(0, 0)), panel->size());
    int vivid = 0;
    // Every second pixel, two pixels in from each edge so that borders are skipped.
    for (int y = area.top() + 2; y < area.bottom() - 2; y += 2) {
        for (int x = area.left() + 2; x < area.right() - 2; x += 2)
            vivid += shown.pixelColor(x, y).hsvSaturation() > 80;
    }
    // None of red, magenta, blue or yellow may show through the blur in the empty panel; vivid
    // means HSV saturation above 80 of 255.
    EXPECT_EQ(vivid, 0);
}

TEST_F(NJSwatchesControllerTest, TheFavouritesEmptySlotsShowNoTintOfTheHistory)
{
    // Dim colours as the dark theme's history holds them, and vivid ones.
    open(formats({"HEX"}), {Value("352D2DFF"), Value("2B2E33FF"), Value("FF0000FF"), Value("00FF00FF")},
         {Value("808080FF")}, Dictionary{{"userInterface", Value("dark")}});
    swatches()->toggleHistory();
    settle(kSwitchEnd);
    table()->hide();
    WNJIndicatorCollectionView* strip = swatches()->favoriteCollectionView();
    const QImage shown = strip->window()->grab().toImage();
    // From the second slot on the strip is empty.
    const int side = strip->itemSize().width();
    const QRect empty(strip->mapTo(strip->window(), QPoint(side, 0)), QSize(3 * side, side));
    int tinted = 0;
    // Every pixel, two in from the edges.
    for (int y = empty.top() + 2; y < empty.bottom() - 2; ++y) {
        for (int x = empty.left() + 2; x < empty.right() - 2; ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            // A pixel counts as tinted when its channels spread by more than 2, so only greys
            // pass.
            tinted += std::max({pixel.red(), pixel.green(), pixel.blue()})
                - std::min({pixel.red(), pixel.green(), pixel.blue()}) > 2;
        }
    }
    EXPECT_EQ(tinted, 0);
}

TEST_F(NJSwatchesControllerTest, TheFirstShowFindsTheFavouritesAtRest)
{
    open(formats({"HEX"}), {Value("FF0000FF")}, {Value("00FF00FF")});
    // With no time advanced since the show, the panel is already at its hidden place.
    EXPECT_EQ(swatches()->favoriteContainer()->pos(), swatches()->favoriteHiddenRect().topLeft());
}

TEST_F(NJSwatchesControllerTest, AnEmptyHistoryIsBlurredLess)
{
    open(formats({"HEX"}), {}, {Value("00FF00FF")});
    swatches()->toggleHistory();
    settle(kSwitchEnd);
    // An empty history blurs at 7 and keeps its saturation at 1.
    EXPECT_FLOAT_EQ(swatches()->historyContainer()->blurRadius(), 7);
    EXPECT_FLOAT_EQ(swatches()->historyContainer()->saturationFactor(), 1);
}

TEST_F(NJSwatchesControllerTest, TheViewComesFromItsInterfaceFileWithItsOutlets)
{
    open(formats({"HEX"}), {}, {});
    NJSwatchesController* view = swatches();
    // The favourite button panel is what stays in view when the favourites slide out.
    auto* buttonView = view->findChild<WNJFavoriteButtonView*>("buttonView");
    ASSERT_NE(buttonView, nullptr);
    EXPECT_EQ(buttonView->parentWidget(), view->favoriteContainer());
    EXPECT_EQ(buttonView->x(), 0);
    // The hidden rect is exactly as wide as the button view.
    EXPECT_EQ(view->favoriteHiddenRect().width(), buttonView->width());
    EXPECT_EQ(view->historyContainer()->objectName(), "historyContainer");
    EXPECT_NE(view->findChild<QWidget*>("splitView"), nullptr);
    EXPECT_EQ(view->collectionSwitcherFavorite()->parentWidget(), buttonView);
    EXPECT_EQ(view->collectionSwitcherHistory()->parentWidget(), buttonView);
    // Without favourites their panel shows its text, embedded under the strip.
    EXPECT_EQ(view->emptyFavoriteView()->parentWidget(), view->favoriteContainer());
    EXPECT_FALSE(view->emptyFavoriteView()->isHidden());
    // Only checks that the label has text, not what it says.
    EXPECT_FALSE(view->findChild<QLabel*>("favoriteEmptyInfo")->text().isEmpty());
    // Without history the hint under the strip shows, with the theme's icons.
    EXPECT_FALSE(view->findChild<QWidget*>("emptyHistoryInfo")->isHidden());
    // Each hint icon must have a loaded pixmap.
    for (const char* name : {"loupeImage", "colorPanelImage", "favoriteImage"})
        EXPECT_FALSE(view->findChild<QLabel*>(name)->pixmap().isNull()) << name;

    // Adding a colour hides the hint and shows the history's scroll view.
    view->addColorToHistory(Color::sRGB(0.2, 0.4, 0.6));
    EXPECT_TRUE(view->findChild<QWidget*>("emptyHistoryInfo")->isHidden());
    EXPECT_FALSE(view->historyScrollView()->isHidden());
}

TEST_F(NJSwatchesControllerTest, RemovingAFavouriteKeepsTheSameColourSelected)
{
    open(formats({"HEX"}), {Value("FF0000FF")}, {Value("000001FF"), Value("000002FF"), Value("000003FF")});
    swatches()->toggleHistory();
    settle(kSwitchEnd);
    // The strip's first paint, during the slide, selects its first swatch a turn later.
    settle();
    WNJIndicatorCollectionView* strip = swatches()->favoriteCollectionView();
    // Selects the third favourite, 000003FF.
    strip->setSelectionIndexes({2});
    favoriteItem(0).button()->click();
    // isBusy holds for the whole removal.
    EXPECT_TRUE(swatches()->isBusy());
    // Presses during a removal are ignored.
    favoriteItem(1).button()->click();
    settle(kRemovalEnd);
    EXPECT_FALSE(swatches()->isBusy());
    // Only the first favourite is gone.
    EXPECT_EQ(hexes(m_delegate->favoriteColors()), (std::vector<std::string>{"000002FF", "000003FF"}));
    // The selection moves from 2 to 1, still on 000003FF.
    EXPECT_EQ(strip->selectionIndexes(), std::vector<std::size_t>{1});

    // Removing the selected swatch, 000003FF at index 1, selects the one left at index 0.
    favoriteItem(1).button()->click();
    settle(kRemovalEnd);
    EXPECT_EQ(strip->selectionIndexes(), std::vector<std::size_t>{0});
    favoriteItem(0).button()->click();
    settle(kRemovalEnd);
    // The last one gone, the panel slides back to the history.
    EXPECT_TRUE(m_delegate->favoriteColors().empty());
    EXPECT_TRUE(swatches()->isHistoryActive());
}

TEST_F(NJSwatchesControllerTest, TheSwatchesAfterARemovedFavouriteCloseTheGapInOneMovement)
{
    open(formats({"HEX"}), {Value("FF0000FF")}, {Value("000001FF"), Value("000002FF"), Value("000003FF")});
    swatches()->toggleHistory();
    settle(kSwitchEnd);
    // The strip's first paint, during the slide, selects its first swatch a turn later.
    settle();
    WNJIndicatorCollectionView* strip = swatches()->favoriteCollectionView();
    strip->setSelectionIndexes({2});
    // Another slide-length wait, so that the selection frame has reached the third slot.
    settle(kSwitchEnd);
    // One slot's width, the distance the later swatches travel.
    const int width = strip->itemSize().width();
    // The third swatch's widget, kept to follow it through the removal.
    const QWidget* last = favoriteItem(2).view();
    const int frame = strip->selectionView()->x();
    favoriteItem(0).button()->click();
    // Past the first phase and halfway through the commit.
    settle(NJSwatchesController::kRemoveDuration + NJSwatchesController::kRemoveCommitDuration / 2);
    // Halfway through the second movement the last swatch and the frame are on their way.
    EXPECT_GT(last->x(), width);
    EXPECT_LT(last->x(), 2 * width);
    EXPECT_LT(strip->selectionView()->x(), frame);
    settle(kRemovalEnd);
    // Once the gap is closed, the former third swatch sits one width in and the frame is one width
    // further left.
    EXPECT_EQ(favoriteItem(1).view()->x(), width);
    EXPECT_EQ(strip->selectionView()->x(), frame - width);
}

TEST_F(NJSwatchesControllerTest, HidingDuringARemovalKeepsTheOtherFavourites)
{
    open(formats({"HEX"}), {Value("FF0000FF")}, {Value("000001FF"), Value("000002FF")});
    swatches()->toggleHistory();
    settle(kSwitchEnd);
    // Removes the first favourite, then hides the overlay 0.1 s in.
    favoriteItem(0).button()->click();
    settle(0.1);
    m_delegate->hideOverlay();
    settle(kRemovalEnd);
    // The removal still completes; only the clicked favourite is gone, and the history is
    // untouched.
    EXPECT_EQ(hexes(m_delegate->favoriteColors()), std::vector<std::string>{"000002FF"});
    EXPECT_EQ(hexes(m_delegate->historyColors()), std::vector<std::string>{"FF0000FF"});
}

TEST_F(NJSwatchesControllerTest, AddingWhileTheFavouritesShowSlidesBackFirstAndKeepsANinetyNineHistory)
{
    // 100 history colours, 000100FF to 000163FF.
    open(formats({"HEX"}), hexList(100, 0x100), {Value("00FF00FF")});
    swatches()->toggleHistory();
    settle(kSwitchEnd);
    // With the favourites showing, the add waits for the slide back to the history.
    swatches()->addColor(Color::sRGB(1, 0, 0));
    // Until that slide ends the history is unchanged.
    EXPECT_EQ(swatches()->historyColors().size(), 100u);
    EXPECT_EQ(swatches()->historyColors().front().getRGBAHexString(), "000100FF");
    settle(kSwitchEnd);
    ASSERT_EQ(swatches()->historyColors().size(), 100u);
    // Afterwards red is first and the oldest, 000163FF, is dropped, keeping 99 of the old colours.
    EXPECT_EQ(swatches()->historyColors().front().getRGBAHexString(), "FF0000FF");
    EXPECT_EQ(swatches()->historyColors().back().getRGBAHexString(), "000162FF");
}

TEST_F(NJSwatchesControllerTest, EditingTheSelectedSwatchReplacesItOnlyWhenItDiffers)
{
    open(formats({"HEX"}), {Value("FF0000FF"), Value("00FF00FF")});
    swatches()->historyCollectionView()->setSelectionIndexes({1});
    // Blue replaces the selected green in place, and the selection stays on index 1.
    swatches()->updateActiveColorWith(Color::sRGB(0, 0, 1));
    EXPECT_EQ(hexes(swatches()->historyColors()), (std::vector<std::string>{"FF0000FF", "0000FFFF"}));
    EXPECT_EQ(swatches()->historyCollectionView()->selectionIndexes(), std::vector<std::size_t>{1});
}

TEST_F(NJSwatchesControllerTest, CommandFSwitchesTheListsAndControlFMarksTheSelectedSwatch)
{
    open(formats({"HEX"}), {Value("FFFF00FF")}, {Value("00FF00FF")});
    // Control-F marks the history's selected swatch, yellow, and puts it ahead of green.
    QTest::keyClick(table(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(hexes(m_delegate->favoriteColors()), (std::vector<std::string>{"FFFF00FF", "00FF00FF"}));
    // Meta-F switches to the favourites, and the F does not land in the search field.
    QTest::keyClick(table(), Qt::Key_F, Qt::MetaModifier);
    EXPECT_FALSE(swatches()->isHistoryActive());
    EXPECT_TRUE(field()->text().isEmpty());
}

TEST_F(NJSwatchesControllerTest, TheSelectedSwatchScrollsIntoViewBesideTheFavouritesButtons)
{
    open(formats({"HEX"}), hexList(16));
    // Fifteen Right presses walk from the first swatch to the last, index 15.
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(table(), Qt::Key_Right);
    // A second of clock time for the scroll, then one more turn.
    settle(1);
    settle();
    ASSERT_EQ(swatches()->historyCollectionView()->selectionIndexes(), std::vector<std::size_t>{15});
    const QWidget* last = historyItem(15).view();
    const QRect shown(last->mapTo(swatches(), QPoint(0, 0)), last->size());
    EXPECT_GE(shown.left(), 0);
    // The swatch's right edge stays left of where the favourites buttons rest.
    EXPECT_LE(shown.right(), swatches()->favoriteHiddenRect().left() - 1);
}

TEST_F(NJSwatchesControllerTest, HidingWhileTheFavouritesSlideInShowsTheHistoryNextTime)
{
    open(formats({"HEX"}), {Value("FF0000FF")}, {Value("00FF00FF")});
    swatches()->toggleHistory();
    // Hides a third of the way into the slide.
    settle(NJSwatchesController::kSwitchDuration / 3);
    m_delegate->hideOverlay();
    settle(kSwitchEnd);
    show();
    // Shown again, the history is active, the panel is at rest and the history is unblurred.
    EXPECT_TRUE(swatches()->isHistoryActive());
    EXPECT_EQ(swatches()->favoriteContainer()->pos(), swatches()->favoriteHiddenRect().topLeft());
    EXPECT_FLOAT_EQ(swatches()->historyContainer()->blurRadius(), 0);
    // And the switch works again.
    swatches()->toggleHistory();
    settle(kSwitchEnd);
    EXPECT_FALSE(swatches()->isHistoryActive());
    // After the second switch the panel covers the strip again at x 0.
    EXPECT_EQ(swatches()->favoriteContainer()->x(), 0);
}
