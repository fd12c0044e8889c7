/*
 * Tests the overlay's colour editor through the overlay window, the shared NJColorPanel and the
 * delegate's stored history and favourite lists. Each test opens the overlay with formats and
 * colour lists through the fixture, then opens the editor by its button, an Option-click or a
 * toggle, and moves the manual clock through the opening and closing transitions with settle. The
 * checks cover where an edit lands (swatch, stored list, colorChanged count), focus, Escape, the
 * two navigation bars, tab state and the pixels of the tab and the snapshot. The panel is one
 * shared instance, so its page and tab stay as they were from one opening to the next within a
 * test.
 */
#include "OverlayFixture.h"

#include "tests/uikit/OpaqueGrey.h"

#include "overlay/NJColorPanel.h"
#include "overlay/NJColorPickerViewController.h"
#include "overlay/NJColorSlidersPage.h"
#include "overlay/NJColorWheelPage.h"
#include "overlay/NJTBView.h"
#include "overlay/NJToolbarCollectionView.h"
#include "overlay/NJToolbarCollectionViewItem.h"
#include "uikit/swatches/WNJICItemView.h"
#include "uikit/swatches/WNJIndicatorCollectionItem.h"
#include "uikit/application/QtColor.h"
#include "uikit/animation/SlicedTransition.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

// The colour editor hosted by the overlay, on the manual clock.
class ColorEditorTest : public OverlayFixture {
protected:
    // The panel transition plus 0.05, so one settle(kOpened) always carries the clock past the end
    // of a transition; tests settle half or a third of it to stop part way through.
    static constexpr double kOpened = QVOverlayWindow::kColorPanelDuration + 0.05;

    // One panel for the whole process: its content view moves between its own window and the
    // editor, as the close checks show.
    static NJColorPanel& panel() { return NJColorPanel::sharedColorPanel(); }
    // Looked up by object name on each call because the content view is moved between hosts;
    // findChild gives null if no field has that name.
    static QLineEdit* hexField() { return panel().contentView()->findChild<QLineEdit*>(QStringLiteral("hexField")); }
    // Qt's HexArgb puts alpha first, so opaque red reads "#ffff0000" while the stored values in
    // open() are written alpha last ("FF0000FF").
    static std::string hex(const Color& color) { return qtcolor::fromColor(color).name(QColor::HexArgb).toStdString(); }
    // at() throws past the end, so tests whose list may shrink assert its size before reading.
    std::string historyHex(std::size_t index) const { return hex(m_delegate->historyColors().at(index)); }

    // Opens the editor with the colour-editor button and lets the transition end.
    void openEditor()
    {
        window()->colorPanelButton()->click();
        // The click's transition starts on this settle; kOpened runs past its end, and the last
        // settle lets the end of the transition finish.
        settle();
        settle(kOpened);
        settle();
    }
    // An Option-click at the middle of a swatch; the drag loop it starts ends at once.
    void optionClick(WNJIndicatorCollectionView* strip, std::size_t index)
    {
        QWidget* item = strip->itemAtIndex(index)->view();
        // The swatch's centre in the strip's coordinates, since both events are sent to the strip
        // and not to the item.
        const QPoint point = item->mapTo(strip, item->rect().center());
        // The release is queued before the press: mousePress enters the strip's drag loop, the
        // zero timer fires inside it and the posted release ends it, so mousePress returns.
        QTimer::singleShot(0, strip, [strip, point] {
            QCoreApplication::postEvent(strip, new QMouseEvent(QEvent::MouseButtonRelease, point, strip->mapToGlobal(point),
                                                               Qt::LeftButton, Qt::NoButton, Qt::AltModifier));
        });
        QTest::mousePress(strip, Qt::LeftButton, Qt::AltModifier, point);
    }
};

TEST_F(ColorEditorTest, OpensInTheTransitionTimeOnTheSelectedColourAndIgnoresTogglesMeanwhile)
{
    // History red then green; the first swatch is the one the editor opens on.
    open(formats({"HEX"}), {Value("FF0000FF"), Value("00FF00FF")});
    window()->colorPanelButton()->click();
    settle();
    ASSERT_TRUE(window()->isColorPanelAnimating());
    // Kept to show that the toggle below neither drops nor replaces the controller while the
    // transition runs.
    NJColorPickerViewController* controller = window()->pickerController();
    // Sent mid-transition, so it must be ignored: the panel still ends up open.
    window()->toggleColorPanel();
    // Stops 0.05 before the end, so the transition is still running; the 0.1 that follows crosses
    // its end.
    settle(QVOverlayWindow::kColorPanelDuration - 0.05);
    EXPECT_TRUE(window()->isColorPanelAnimating());
    EXPECT_EQ(window()->pickerController(), controller);
    settle(0.1);
    settle();
    EXPECT_FALSE(window()->isColorPanelAnimating());
    EXPECT_TRUE(window()->colorPanelVisible());
    EXPECT_EQ(panel().color().name(QColor::HexArgb), "#ffff0000");
    // The list gives way to the editor, and the first text field takes the keys.
    EXPECT_FALSE(table()->isVisibleTo(window()));
    EXPECT_FALSE(field()->isVisibleTo(window()));
    EXPECT_TRUE(window()->colorPanelCloseButton()->isVisibleTo(window()));
    EXPECT_EQ(QApplication::focusWidget(), controller->firstTextField());
    EXPECT_EQ(controller->firstTextField(), hexField());

    // The close button runs the transition back into the swatch, then drops the editor.
    window()->colorPanelCloseButton()->click();
    // The close starts at once on the click, with no settle in between.
    EXPECT_TRUE(window()->isColorPanelAnimating());
    settle(kOpened);
    settle();
    EXPECT_EQ(window()->pickerController(), nullptr);
    EXPECT_FALSE(window()->isColorPanelAnimating());
    EXPECT_TRUE(table()->isVisibleTo(window()));
    EXPECT_TRUE(field()->isVisibleTo(window()));
    // Once the editor is dropped, the content view is back in the panel's own window.
    EXPECT_EQ(panel().contentView()->parentWidget(), panel().window());
}

TEST_F(ColorEditorTest, OptionClickOpensOnThatSwatchAndShiftSlowsTheTransition)
{
    open(formats({"HEX"}), {Value("FF0000FF"), Value("0000FFFF")});
    // The strip selects its first swatch when first drawn: let that happen as on screen.
    swatches()->historyCollectionView()->grab();
    settle();
    // Option-click on the second swatch (blue) both selects it and opens the editor on it.
    optionClick(swatches()->historyCollectionView(), 1);
    EXPECT_EQ(swatches()->historyCollectionView()->selectionIndexes(), std::vector<std::size_t> {1});
    settle();
    ASSERT_TRUE(window()->isColorPanelAnimating());
    settle(kOpened);
    settle();
    EXPECT_TRUE(window()->colorPanelVisible());
    EXPECT_EQ(panel().color().name(QColor::HexArgb), "#ff0000ff");
    // The mark the editor closes into: 8 points wide, 1 high, 2 above the swatch's bottom.
    const QRectF mark = window()->currentSelectedItemStartRect();
    QWidget* item = swatches()->historyCollectionView()->selectedItem();
    const QRectF swatch(item->mapTo(window()->contentView(), QPoint(0, 0)), item->size());
    EXPECT_EQ(mark.size(), QSizeF(8, 1));
    EXPECT_DOUBLE_EQ(mark.center().x(), swatch.center().x());
    // 2 points above the swatch's bottom edge, centred horizontally on it.
    EXPECT_DOUBLE_EQ(mark.bottom(), swatch.bottom() - 2);

    // Holding Shift slows the close: still running after 1.0, over by 3.1 seconds in all.
    QTest::keyPress(window(), Qt::Key_Shift, Qt::ShiftModifier);
    window()->colorPanelCloseButton()->click();
    settle(1.0);
    EXPECT_TRUE(window()->isColorPanelAnimating());
    settle(2.1);
    settle();
    EXPECT_EQ(window()->pickerController(), nullptr);
    QTest::keyRelease(window(), Qt::Key_Shift);
}

TEST_F(ColorEditorTest, AnEditReachesTheSwatchAndTheStoredListOnceAndAColourSetFromCodeWritesNothing)
{
    // History red and green, favourites blue; the history is the active list.
    open(formats({"HEX"}), {Value("FF0000FF"), Value("00FF00FF")}, {Value("0000FFFF")});
    openEditor();
    // Counts each edit the panel reports as a user action.
    QSignalSpy actions(&panel(), &NJColorPanel::colorChanged);

    QLineEdit* field = hexField();
    field->selectAll();
    QTest::keyClicks(field, "#3366cc");
    QTest::keyClick(field, Qt::Key_Return);
    // Return commits once: one action, and both the swatch and the stored history change only at
    // index 0.
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(hex(swatches()->historyColors().at(0)), "#ff3366cc");
    EXPECT_EQ(historyHex(0), "#ff3366cc");
    EXPECT_EQ(historyHex(1), "#ff00ff00");
    // Return belongs to the field: nothing is exported and the overlay stays.
    settle(QVOverlayWindow::kHideAfterExport + 0.05);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(window()->colorPanelVisible());

    // Each step of a drag in Qt's dialog is one write of the whole list.
    QColorDialog* dialog = panel().contentView()->findChild<QColorDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Two colour changes in the dialog give two more actions and two more writes, 3 in all.
    dialog->setCurrentColor(QColor(10, 20, 30));
    dialog->setCurrentColor(QColor(40, 50, 60));
    EXPECT_EQ(actions.count(), 3);
    // (40, 50, 60) in hex is 28, 32, 3c, with opaque alpha first.
    EXPECT_EQ(historyHex(0), "#ff28323c");
    // The field shows six digits for an opaque colour; alpha is added only when not opaque, as the
    // alpha test shows.
    EXPECT_EQ(field->text(), "#28323c");

    // Moving the selection sets the panel from code: the stored list is left alone.
    m_delegate->setHistoryColors({Color::black()});
    // Index 1 is green in the strip's own list; the panel follows it, but the count stays 3 and
    // the stored black stays.
    swatches()->historyCollectionView()->setSelectionIndexes({1});
    settle();
    EXPECT_EQ(panel().color().name(QColor::HexArgb), "#ff00ff00");
    EXPECT_EQ(actions.count(), 3);
    ASSERT_EQ(m_delegate->historyColors().size(), 1U);
    EXPECT_EQ(historyHex(0), "#ff000000");

    // An edit of a favourite goes to the favourites.
    window()->toggleHistory();
    // The switch to favourites has its own duration; past it, edits target the favourites.
    settle(NJSwatchesController::kSwitchDuration + 0.05);
    ASSERT_FALSE(swatches()->isHistoryActive());
    field->selectAll();
    // Typed without "#"; the field still takes it.
    QTest::keyClicks(field, "123456");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(m_delegate->favoriteColors().size(), 1U);
    EXPECT_EQ(hex(m_delegate->favoriteColors().front()), "#ff123456");
    // The history is not touched by a favourite's edit.
    EXPECT_EQ(historyHex(0), "#ff000000");
}

TEST_F(ColorEditorTest, TheHexFieldWritesAndReadsAlphaLastAsTheStoredColoursDo)
{
    // Stored alpha last: 0x80 alpha on 3366CC.
    open(formats({"HEX"}), {Value("3366CC80")});
    openEditor();
    QLineEdit* field = hexField();
    EXPECT_EQ(field->text(), "#3366cc80");
    field->selectAll();
    // Typed alpha last as well: ff0000 with alpha 0x40, stored as Qt's "#40ff0000".
    QTest::keyClicks(field, "ff000040");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(historyHex(0), "#40ff0000");
    EXPECT_EQ(field->text(), "#ff000040");
}

TEST_F(ColorEditorTest, AColourOfQtsBasicPaletteLeavesTheKeysInTheHexField)
{
    open(formats({"HEX"}), {Value("336699FF")});
    openEditor();
    QLineEdit* field = hexField();
    field->setFocus();
    field->selectAll();
    // Pure green is a colour of Qt's basic palette; after Return the focus must still be in the
    // hex field.
    QTest::keyClicks(field, "00ff00");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(historyHex(0), "#ff00ff00");
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(ColorEditorTest, SwitchingListsWhileTheEditorOpensOverwritesNoFavourite)
{
    open(formats({"HEX"}), {Value("FF0000FF")}, {Value("336699FF")});
    window()->colorPanelButton()->click();
    settle();
    // A third of the way into the opening, the active list switches to favourites.
    settle(kOpened / 3);
    window()->toggleHistory();
    // Two kOpened steps cover both the list switch and the opening.
    settle(kOpened);
    settle(kOpened);
    settle();
    ASSERT_TRUE(window()->colorPanelVisible());
    ASSERT_EQ(m_delegate->favoriteColors().size(), 1U);
    // The favourite, its swatch and the panel all keep 336699; the switch wrote no other colour
    // into the favourite.
    EXPECT_EQ(hex(m_delegate->favoriteColors().front()), "#ff336699");
    EXPECT_EQ(hex(swatches()->favoriteColors().front()), "#ff336699");
    EXPECT_EQ(panel().color().name(QColor::HexArgb), "#ff336699");
}

TEST_F(ColorEditorTest, TheSnapshotUnderTheTransitionKeepsTheDarkBackground)
{
    // Two formats give two rows above the empty background; the defaults select the dark theme.
    open(formats({"HEX", "CSS"}), {Value("FF0000FF")}, {}, Dictionary{{"userInterface", Value("dark")}});
    ASSERT_TRUE(m_app->darkMode());
    window()->colorPanelButton()->click();
    settle();
    settle(kOpened / 2);
    const QLabel* snapshot = nullptr;
    // The snapshot is the visible label whose pixmap has the window's size, found halfway through
    // the opening.
    for (const QLabel* label : window()->findChildren<QLabel*>())
        if (label->isVisible() && label->pixmap().deviceIndependentSize().toSize() == window()->size())
            snapshot = label;
    ASSERT_NE(snapshot, nullptr);
    // Below the rows, where the panel's own background shows.
    const QImage image = snapshot->pixmap().toImage();
    // Five pixels above the bottom, in the middle: below the rows, so the panel's background; grey
    // under 100 means dark.
    EXPECT_LT(qGray(image.pixel(image.width() / 2, image.height() - 5)), 100);
}

TEST_F(ColorEditorTest, AnEditAfterTheOverlayHidLeavesTheStoredListsAlone)
{
    open(formats({"HEX"}), {Value("FF0000FF"), Value("00FF00FF")});
    openEditor();
    // After hiding the stored colours count as invalid, and a dialog change must not write them.
    m_delegate->hideOverlay();
    settle();
    ASSERT_TRUE(window()->colorsInvalid());
    panel().contentView()->findChild<QColorDialog*>()->setCurrentColor(QColor(1, 2, 3));
    ASSERT_EQ(m_delegate->historyColors().size(), 2U);
    EXPECT_EQ(historyHex(0), "#ffff0000");
}

TEST_F(ColorEditorTest, TheEditorButtonOnAnEmptyListSwitchesToTheHistoryAndOpensOnWhite)
{
    // Both lists empty; the switch below makes the favourites active.
    open(formats({"HEX"}), {}, {});
    window()->toggleHistory();
    settle(NJSwatchesController::kSwitchDuration + 0.05);
    ASSERT_FALSE(swatches()->isHistoryActive());
    // The button first switches back to the history, which takes the switch duration, then adds
    // white and opens the editor on it; the following settles finish the switch and the opening.
    window()->colorPanelButton()->click();
    settle(NJSwatchesController::kSwitchDuration + 0.05);
    settle();
    settle();
    settle(kOpened);
    settle();
    EXPECT_TRUE(swatches()->isHistoryActive());
    ASSERT_EQ(swatches()->historyColors().size(), 1U);
    EXPECT_EQ(hex(swatches()->historyColors().front()), "#ffffffff");
    EXPECT_TRUE(window()->colorPanelVisible());
    EXPECT_EQ(panel().color().name(QColor::HexArgb), "#ffffffff");
}

TEST_F(ColorEditorTest, ClosingWithAnEmptyListClosesOnceWithoutTransition)
{
    open(formats({"HEX"}), {Value("FF0000FF")});
    openEditor();
    // With no swatch left there is nothing to close into.
    swatches()->setHistoryColors({});
    window()->colorPanelCloseButton()->click();
    // The panel is hidden on the click itself; the animating flag stays set until the next settle
    // clears it and drops the controller.
    EXPECT_FALSE(window()->colorPanelVisible());
    EXPECT_TRUE(window()->isColorPanelAnimating());
    settle();
    EXPECT_EQ(window()->pickerController(), nullptr);
    EXPECT_FALSE(window()->isColorPanelAnimating());
    EXPECT_TRUE(table()->isVisibleTo(window()));
}

TEST_F(ColorEditorTest, EscapeClosesTheEditorIntoTheSwatchAndKeepsTheOverlay)
{
    open(formats({"HEX"}), {Value("FF0000FF")});
    openEditor();
    // Escape from the focused field closes the editor but leaves the overlay shown.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(window()->isColorPanelAnimating());
    settle(kOpened);
    settle();
    EXPECT_EQ(window()->pickerController(), nullptr);
    EXPECT_TRUE(window()->isVisible());

    // In Qt's dialog too: Escape closes the editor, never the dialog page itself.
    openEditor();
    window()->pickerController()->tabbar()->findChild<QToolButton*>(QStringLiteral("spectrumTabButton"))->click();
    // The last line edit of the spectrum page, inside Qt's dialog; a QDialog would normally reject
    // and hide itself on Escape.
    QLineEdit* html = panel().currentPage()->findChildren<QLineEdit*>().back();
    html->setFocus();
    QTest::keyClick(html, Qt::Key_Escape);
    settle(kOpened);
    settle();
    EXPECT_EQ(window()->pickerController(), nullptr);
    openEditor();
    // Reopening shows the spectrum page with its dialog still visible, so Escape had not hidden
    // the dialog.
    EXPECT_EQ(panel().currentPage()->objectName(), "colorSpectrumPage");
    EXPECT_TRUE(panel().currentPage()->findChild<QColorDialog*>()->isVisibleTo(window()));

    // With the editor closed, Escape hides the overlay.
    window()->toggleColorPanel();
    settle(kOpened);
    settle();
    // With the editor closed, Escape on the table goes to the overlay and hides it.
    QTest::keyClick(table(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(ColorEditorTest, EscapeWhileTheEditorOpensClosesItOnceOpenWithOneNavigationBar)
{
    open(formats({"HEX"}), {Value("FF0000FF")});
    const QWidget* formatsBar = window()->findChild<QWidget*>(QStringLiteral("formatsNavigationView"));
    const QWidget* editorBar = window()->findChild<QWidget*>(QStringLiteral("colorPanelNavigationView"));
    // Exactly one of the two bars shows, and it is the editor's bar only while the panel is
    // visible.
    const auto expectOneBar = [&] {
        EXPECT_NE(formatsBar->isVisibleTo(window()), editorBar->isVisibleTo(window()));
        EXPECT_EQ(editorBar->isVisibleTo(window()), window()->colorPanelVisible());
    };
    window()->colorPanelButton()->click();
    settle();
    settle(kOpened / 2);
    // Escape halfway through the opening: the editor finishes opening, then closes once, which the
    // two kOpened steps cover.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle(kOpened);
    settle(kOpened);
    settle();
    expectOneBar();
    EXPECT_EQ(window()->pickerController(), nullptr);
    EXPECT_TRUE(formatsBar->isVisibleTo(window()));
    EXPECT_TRUE(window()->isVisible());

    // A second Escape while the editor closes asks nothing more, now or at the next opening.
    openEditor();
    // The second Escape arrives while the close runs and must neither hide the overlay nor close
    // the next opening.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(window(), Qt::Key_Escape);
    settle(kOpened);
    settle();
    EXPECT_EQ(window()->pickerController(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    openEditor();
    EXPECT_TRUE(window()->colorPanelVisible());
    expectOneBar();
}

TEST_F(ColorEditorTest, AShowWhileTheEditorOpensBringsTheSearchBarBackForGood)
{
    open(formats({"HEX"}), {Value("FF0000FF")});
    const QWidget* formatsBar = window()->findChild<QWidget*>(QStringLiteral("formatsNavigationView"));
    window()->colorPanelButton()->click();
    settle();
    settle(kOpened / 2);
    // Hidden and shown again mid-opening: the editor ends closed and no transition widget is left
    // behind.
    m_delegate->hideOverlay();
    show();
    settle(kOpened);
    settle();
    EXPECT_FALSE(window()->colorPanelVisible());
    EXPECT_TRUE(formatsBar->isVisibleTo(window()));
    EXPECT_TRUE(field()->isVisibleTo(window()));
    EXPECT_TRUE(table()->isVisibleTo(window()));
    EXPECT_TRUE(window()->findChildren<SlicedTransition*>().isEmpty());
}

TEST_F(ColorEditorTest, TheMagnifierStartsOurPicker)
{
    open(formats({"HEX"}), {Value("FF0000FF")});
    openEditor();
    QAbstractButton* magnifier = panel().magnifierButton();
    ASSERT_TRUE(magnifier->isVisibleTo(window()));
    magnifier->click();
    // The picker starts only after kShowPickerDelay, not on the click.
    EXPECT_FALSE(m_delegate->inPicking());
    settle(QVOverlayWindow::kShowPickerDelay + 0.01);
    EXPECT_TRUE(m_delegate->inPicking());
}

TEST_F(ColorEditorTest, TheMagnifierFollowsTheTheme)
{
    // opaqueGrey counts the icon at 18 points: high on the dark theme, low on the light one.
    const auto lines = [] { return opaqueGrey(panel().magnifierButton()->icon(), 18); };
    open(formats({"HEX"}), {Value("FF0000FF")}, {}, Dictionary{{"userInterface", Value("dark")}});
    openEditor();
    EXPECT_GT(lines(), 160);
    m_defaults->setObject("userInterface", Value("light"));
    // Changing the defaults alone is not enough; themeChanged makes the app read the theme again.
    m_app->themeChanged();
    settle();
    EXPECT_GE(lines(), 0);
    EXPECT_LT(lines(), 100);
}

TEST_F(ColorEditorTest, ShowingTheOverlayAndLosingTheFocusCloseTheEditorAtOnce)
{
    open(formats({"HEX"}), {Value("FF0000FF")});
    openEditor();
    m_delegate->hideOverlay();
    settle();
    show();
    // show() closes the editor at once, with no settle.
    EXPECT_FALSE(window()->colorPanelVisible());
    EXPECT_TRUE(table()->isVisibleTo(window()));

    openEditor();
    ASSERT_TRUE(window()->colorPanelVisible());
    // Losing the active window closes the editor on the next settle and the overlay on the one
    // after.
    QApplication::setActiveWindow(nullptr);
    settle();
    EXPECT_FALSE(window()->colorPanelVisible());
    settle();
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(ColorEditorTest, TabsFollowThePanelsPagesAndTheEditorReopensOnTheLastTab)
{
    open(formats({"HEX"}), {Value("FF0000FF")});
    openEditor();
    NJToolbarCollectionView* tabs = window()->pickerController()->tabbar();
    std::vector<QString> identifiers;
    for (const NJColorPanelToolbarItem& item : panel().toolbarItems())
        identifiers.push_back(item.identifier);
    // The tabs mirror the panel's toolbar items one for one, in the panel's order.
    EXPECT_EQ(identifiers, (std::vector<QString> {"wheel", "sliders", "spectrum", "palettes"}));
    ASSERT_EQ(tabs->count(), identifiers.size());
    EXPECT_TRUE(tabs->itemAtIndex(0)->view()->selected());
    EXPECT_EQ(panel().mode(), NJColorPanel::Wheel);

    // The sliders' page answers the mode of the model it shows.
    tabs->findChild<QToolButton*>(QStringLiteral("slidersTabButton"))->click();
    // Choosing CMYK on the sliders' page sets the panel's mode to CMYK.
    panel().currentPage()->findChild<QComboBox*>()->setCurrentIndex(NJColorSlidersPage::CMYK);
    EXPECT_EQ(panel().mode(), NJColorPanel::CMYK);
    tabs->findChild<QToolButton*>(QStringLiteral("spectrumTabButton"))->click();
    EXPECT_FALSE(tabs->itemAtIndex(0)->view()->selected());
    EXPECT_TRUE(tabs->itemAtIndex(2)->view()->selected());
    EXPECT_EQ(panel().selectedItemIdentifier(), "spectrum");
    EXPECT_EQ(panel().currentPage()->objectName(), "colorSpectrumPage");
    EXPECT_TRUE(panel().currentPage()->isVisibleTo(window()));

    window()->toggleColorPanel();
    settle(kOpened);
    settle();
    openEditor();
    // The controller opens on the last tab used, and the panel selects that page too.
    EXPECT_EQ(window()->pickerController()->initialTab(), "spectrum");
    EXPECT_TRUE(window()->pickerController()->tabbar()->itemAtIndex(2)->view()->selected());
    EXPECT_EQ(panel().selectedItemIdentifier(), "spectrum");
}

TEST_F(ColorEditorTest, TheTabBarIsClearOverTheNavigationBar)
{
    open(formats({"HEX"}), {Value("FF0000FF")});
    openEditor();
    NJToolbarCollectionView* tabs = window()->pickerController()->tabbar();
    QImage image(tabs->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground, so any pixel the tabs do not paint stays clear.
    tabs->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Beside the tabs and above the selected one's fill.
    EXPECT_EQ(qAlpha(image.pixel(tabs->width() - 1, 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(18, 0)), 0);
}

TEST_F(ColorEditorTest, TheSelectedTabIsFilledWithRoundedTopCornersAndRunsIntoThePageBelow)
{
    NJTBView tab(QRect(0, 0, 50, 50));
    EXPECT_EQ(tab.width(), NJTBView::kWidth);
    // The button is 36x25, centred vertically: (50 - 25) / 2 = 12.
    EXPECT_EQ(tab.button()->geometry(), QRect(0, (50 - 25) / 2, 36, 25));
    const auto render = [&tab] {
        QImage image(tab.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The button is hidden so only the tab's own fill is drawn.
        tab.button()->hide();
        tab.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    EXPECT_EQ(qAlpha(render().pixel(18, 25)), 0);
    tab.setSelected(true);
    const QImage image = render();
    // White 0.75 at alpha 0.6.
    const QRgb fill = qUnpremultiply(image.pixel(18, 25));
    // 0.6 x 255 = 153 alpha, and 0.75 x 255 = 191.25, so red is near 191.
    EXPECT_EQ(qAlpha(fill), 153);
    EXPECT_NEAR(qRed(fill), 191, 1);
    // Not in the 2 points at the top, nor the 1 point at each side.
    EXPECT_EQ(qAlpha(image.pixel(18, 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 25)), 0);
    // Round at the top corners, square at the bottom ones.
    EXPECT_EQ(qAlpha(image.pixel(1, 2)), 0);
    EXPECT_EQ(qAlpha(image.pixel(34, 2)), 0);
    // The bottom corners are filled at full tab alpha, so the fill runs into the page below.
    EXPECT_EQ(qAlpha(image.pixel(1, 49)), 153);
    EXPECT_EQ(qAlpha(image.pixel(34, 49)), 153);
}
