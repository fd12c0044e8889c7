/*
 * Checks the overlay and its colour editor on a screen that reports 144 logical dpi while Qt's own
 * high-dpi scaling is off, so every larger size has to come from the fonts and from sizes the
 * program derives from the dpi. A namespace-scope initialiser sets the environment before any test
 * creates the application, and each test asserts its flag. Tests open the overlay through the
 * fixture, let animations settle, then compare widget geometry with font metrics or with 1.5 times
 * the unscaled images and constants.
 */
#include "tests/overlay/OverlayFixture.h"

#include "overlay/NJColorPanel.h"
#include "overlay/NJColorPickerViewController.h"
#include "overlay/NJTBView.h"
#include "overlay/NJToolbarCollectionView.h"
#include "uikit/application/NamedImage.h"
#include "uikit/swatches/WNJICItemView.h"
#include "uikit/swatches/WNJIndicatorCollectionItem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace {

// As the program sees a desktop whose font settings say Xft.dpi: 144.
const bool kLargeFonts = [] {
    // The offscreen plugin takes its screens from the file named by VENDREL_LARGE_FONT_SCREENS;
    // with scaling off the device pixel ratio stays 1, so 144 dpi shows only as larger logical
    // fonts and sizes.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VENDREL_LARGE_FONT_SCREENS);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return true;
}();

class OverlayLargeFontTest : public OverlayFixture {
protected:
    // Settles three times: once for the click, once for the panel's opening duration plus 50 ms of
    // slack, and once more for events posted when that animation ends.
    void openEditor()
    {
        window()->colorPanelButton()->click();
        settle();
        settle(QVOverlayWindow::kColorPanelDuration + 0.05);
        settle();
    }
};

TEST_F(OverlayLargeFontTest, TheEmptyHistoryPlaceholderFitsOnOneLine)
{
    ASSERT_TRUE(kLargeFonts);
    open(formats({"HEX"}), {});
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 144);
    const auto* label = window()->emptyHistoryView()->findChild<QLabel*>("startInfoLabel");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisibleTo(window()));
    // Activating the layout first gives the label the width the layout assigns, so heightForWidth
    // is asked for that real width.
    window()->emptyHistoryView()->layout()->activate();
    const int line = QFontMetrics(label->font()).lineSpacing();
    // Under two line spacings means one line: with a 20 px line spacing the wrapped height must
    // stay below 40; the width is printed on failure.
    EXPECT_LT(label->heightForWidth(label->width()), 2 * line) << label->width();
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
}

TEST_F(OverlayLargeFontTest, TheSwatchStripGrowsWithTheText)
{
    ASSERT_TRUE(kLargeFonts);
    open(formats({"HEX"}), {Value("336699FF")}, {Value("FF0000FF")});
    WNJIndicatorCollectionView* strip = swatches()->historyCollectionView();
    EXPECT_EQ(strip->itemSize(), QSize(63, 63));
    const QPushButton* star = strip->itemAtIndex(0)->button();
    EXPECT_EQ(star->size(), QSize(24, 24));
    EXPECT_EQ(star->icon().availableSizes().value(0), QSize(24, 24));
    ASSERT_NE(strip->selectionView(), nullptr);
    EXPECT_EQ(strip->selectionView()->width(), 66);
    // The favourites' button stays in view beside the history.
    EXPECT_EQ(swatches()->favoriteHiddenRect().width(), 60);
    EXPECT_EQ(swatches()->height(), 78);
}

TEST_F(OverlayLargeFontTest, AFormatRowHoldsItsNameAndValueApart)
{
    ASSERT_TRUE(kLargeFonts);
    open(numberedFormats(12), {Value("336699FF")});
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 144);
    // The name and the value each take half the row, with room around their line.
    const int line = QFontMetrics(QApplication::font()).lineSpacing();
    // Two halves of the row, each a line spacing plus 4 px: a 20 px line spacing needs a row of at
    // least 48 px.
    EXPECT_GE(table()->rowHeight(), 2 * (line + 4)) << line;
    // The distance between the tops of rows 0 and 1 must equal rowHeight, so the height checked
    // above is the one the view lays rows out with.
    EXPECT_EQ(table()->visualRect(table()->model()->index(1, 0)).top() - table()->visualRect(table()->model()->index(0, 0)).top(),
              table()->rowHeight());
}

TEST_F(OverlayLargeFontTest, EveryControlOfEveryEditorPageLiesInsideTheWindow)
{
    ASSERT_TRUE(kLargeFonts);
    open(numberedFormats(12), {Value("336699FF")});
    openEditor();
    for (const char* tab : {"wheel", "sliders", "spectrum", "palettes"}) {
        window()->pickerController()->tabbar()->findChild<QToolButton*>(QString(tab) + "TabButton")->click();
        settle();
        QWidget* page = NJColorPanel::sharedColorPanel().currentPage();
        // The page's rectangle in window coordinates, clipped to the window, so each control must
        // lie inside both its page and the window.
        const QRect inside = QRect(page->mapTo(window(), QPoint(0, 0)), page->size()).intersected(window()->rect());
        for (const QWidget* control : page->findChildren<QWidget*>()) {
            // Only visible widgets with no widget children are checked, so containers are judged
            // through their leaves.
            if (!control->isVisibleTo(window()) || !control->findChildren<QWidget*>().isEmpty())
                continue;
            const QRect area(control->mapTo(window(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(inside.contains(area)) << tab << " " << control->metaObject()->className();
        }
    }
}

TEST_F(OverlayLargeFontTest, TheSpectrumTakesTheWidthOfItsPage)
{
    ASSERT_TRUE(kLargeFonts);
    open(numberedFormats(12), {Value("336699FF")});
    openEditor();
    window()->pickerController()->tabbar()->findChild<QToolButton*>("spectrumTabButton")->click();
    settle();
    QWidget* page = NJColorPanel::sharedColorPanel().currentPage();
    // inherits() matches by class name, so no header of the type is needed; if several match, the
    // last one found is kept.
    const QWidget* spectrum = nullptr;
    for (const QWidget* child : page->findChildren<QWidget*>())
        if (child->inherits("QColorPicker"))
            spectrum = child;
    ASSERT_NE(spectrum, nullptr);
    // Beside it only the brightness strip and the margins.
    EXPECT_GT(spectrum->width(), page->width() * 3 / 4) << page->width();
    EXPECT_GT(spectrum->height(), spectrum->width() / 3);
}

TEST_F(OverlayLargeFontTest, TheHexFieldShowsAColourWithAlphaWhole)
{
    ASSERT_TRUE(kLargeFonts);
    open(formats({"HEX"}), {Value("80808080")});
    openEditor();
    auto* field = NJColorPanel::sharedColorPanel().contentView()->findChild<QLineEdit*>("hexField");
    ASSERT_EQ(field->text().size(), 9);
    // A user's font a little larger than the test's.
    QWidget* page = field->parentWidget();
    const QFont font = page->font();
    QFont larger = font;
    larger.setPointSize(12);
    page->setFont(larger);
    settle();
    // Its margins come on top of the text's width.
    EXPECT_GT(field->width(), QFontMetrics(field->font()).horizontalAdvance(field->text()) + 4);
    // The panel is shared, so its page gets the old font back before the test ends.
    page->setFont(font);
}

// The height of the rows that hold a visible pixel left of the column.
int inkHeight(const QImage& image, int rightOf)
{
    // Starts from an empty range: rows 3 to 10 inked give 10 − 3 + 1 = 8, and an image with no ink
    // left of the column gives −1 − height + 1, the negative height.
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < std::min(rightOf, image.width()); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom - top + 1;
}

TEST_F(OverlayLargeFontTest, TheTopIconsTheTabsAndTheFormatBadgesGrowWithTheText)
{
    ASSERT_TRUE(kLargeFonts);
    open({format("One", "hex"), format("Two", "hex")}, {Value("336699FF")});
    // 1.5 times the images' own sizes, drawn at that size.
    for (QToolButton* button : {window()->pickerButton(), window()->colorPanelButton()}) {
        // 1.5 times the loupe image's size, so a 16×16 image expects 24×24 for both buttons.
        const QSize expected = namedImage(QStringLiteral("loupe")).size() * 3 / 2;
        EXPECT_EQ(button->iconSize(), expected);
        // actualSize never enlarges a pixmap, so asking for twice the size and getting exactly the
        // expected one shows the icon holds a pixmap of that size and none larger up to double.
        EXPECT_EQ(button->icon().actualSize(expected * 2), expected);
    }

    // A row that is not selected: the badge alone lies left of where 96 dpi text began.
    QImage row(table()->viewport()->width(), table()->rowHeight(), QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::transparent);
    QPainter painter(&row);
    // initFrom takes palette, font and state from the viewport but sets no selected flag, so the
    // row is painted unselected.
    QStyleOptionViewItem option;
    option.initFrom(table()->viewport());
    option.rect = row.rect();
    table()->itemDelegate()->paint(&painter, option, table()->model()->index(1, 0));
    painter.end();
    const QImage badge = namedImage(QStringLiteral("format-icon_hex")).toImage();
    // The badge's inked height in the row must be at least 1.5 times its inked height in the
    // image, less a pixel for rounding: 12 px of ink in the image needs 17 in the row.
    EXPECT_GE(inkHeight(row, 46), inkHeight(badge, badge.width()) * 3 / 2 - 1);

    openEditor();
    auto* tab = window()->pickerController()->tabbar()->findChild<QToolButton*>("wheelTabButton");
    ASSERT_NE(tab, nullptr);
    const QSize icon(NJTBView::kIconSide * 3 / 2, NJTBView::kIconSide * 3 / 2);
    EXPECT_EQ(tab->iconSize(), icon);
    EXPECT_GE(tab->icon().actualSize(icon * 2).width(), icon.width());
    EXPECT_EQ(tab->parentWidget()->width(), NJTBView::kWidth * 3 / 2);
}

} // namespace
