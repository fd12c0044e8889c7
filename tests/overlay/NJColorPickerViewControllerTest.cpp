/*
 * Tests the editor's view controller and the panel's pages without the overlay. The controller is
 * checked for where its tab bar and content lie with and without toolbar and navigation
 * containers, what it gives back when destroyed, and its search for the first text field. The
 * pages are checked for their conversions: slider values per colour model, wheel positions to hue
 * and saturation, spectrum fields against sliders, and palette and custom wells. Each test builds
 * its own QApplication, while NJColorPanel's shared instance and the picker mask outlive it, so a
 * test that changes the mask sets it back.
 */
#include "overlay/NJColorDialogPage.h"
#include "overlay/NJColorPalettesPage.h"
#include "overlay/NJColorPanel.h"
#include "overlay/NJColorPickerViewController.h"
#include "overlay/NJColorSlidersPage.h"
#include "overlay/NJColorWheel.h"
#include "overlay/NJColorWells.h"
#include "overlay/NJColorWheelPage.h"
#include "overlay/NJToolbarCollectionView.h"
#include "uikit/application/ApplicationPalette.h"

#include <QApplication>
#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The editor's view controller and the panel's own pages, without the overlay.
class NJColorPickerViewControllerTest : public ::testing::Test {
protected:
    static NJColorPanel& panel() { return NJColorPanel::sharedColorPanel(); }

    // QApplication keeps argc by reference and argv by pointer, so both are members declared
    // before m_app and are built first, living as long as it does.
    int m_argc = 1;
    char m_arg0[8] = "vendrel";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication m_app {m_argc, m_argv};
};

TEST_F(NJColorPickerViewControllerTest, TheTabBarHeightFollowsTheContainersAndTheContentFillsTheRest)
{
    // Without containers the tab bar lies at the top of the view, 50 points high.
    auto bare = std::make_unique<NJColorPickerViewController>();
    // With no containers the tab bar takes 50 points at the top of the 480x400 view and the
    // content the other 350.
    bare->setupUI();
    EXPECT_EQ(bare->tabBarHeight(), 50);
    EXPECT_EQ(bare->tabScrollView()->parentWidget(), bare->view());
    EXPECT_EQ(bare->tabScrollView()->geometry(), QRect(0, 0, 480, 50));
    EXPECT_EQ(bare->colorPanelView()->geometry(), QRect(0, 50, 480, 350));
    EXPECT_TRUE(bare->isInitialized());
    bare->view()->show();
    bare->view()->resize(480, 440);
    // Resizing the view to 440 high grows only the content: 440 - 50 = 390.
    EXPECT_EQ(bare->colorPanelView()->geometry(), QRect(0, 50, 480, 390));
    // Gone, it hands the content back to the panel.
    bare.reset();
    EXPECT_EQ(panel().contentView()->parentWidget(), panel().window());

    // A toolbar container alone holds the tab bar: the content takes the whole view.
    QWidget toolbar;
    toolbar.resize(300, 44);
    auto hosted = std::make_unique<NJColorPickerViewController>();
    hosted->setToolbarContainer(&toolbar);
    hosted->setupUI();
    // With the tabs in the toolbar, the view keeps no room for them and the content takes all 400
    // points.
    EXPECT_EQ(hosted->tabBarHeight(), 0);
    EXPECT_EQ(hosted->tabScrollView()->parentWidget(), &toolbar);
    // The tabs take the container's height once it shows.
    toolbar.show();
    // Pending layout requests run now, so the tab bar takes the toolbar's 44 points.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(hosted->tabbar()->height(), 44);
    EXPECT_EQ(hosted->colorPanelView()->geometry(), QRect(0, 0, 480, 400));
    hosted.reset();
    // Destroying the controller takes its scroll area out of the toolbar.
    EXPECT_EQ(toolbar.findChild<QScrollArea*>(), nullptr);

    // With a navigation container too, its height is kept clear at the top of the view.
    auto* navigation = new QWidget;
    navigation->resize(480, 44);
    auto full = std::make_unique<NJColorPickerViewController>();
    full->setToolbarContainer(&toolbar);
    full->setNavigationContainer(navigation);
    full->setupUI();
    EXPECT_EQ(full->tabBarHeight(), 44);
    EXPECT_EQ(navigation->parentWidget(), full->view());
    EXPECT_EQ(navigation->geometry(), QRect(0, 0, 480, 44));
    // The navigation container's 44 points are kept clear at the top: 400 - 44 = 356 left for the
    // content.
    EXPECT_EQ(full->colorPanelView()->geometry(), QRect(0, 44, 480, 356));
    full.reset();
    EXPECT_EQ(navigation->parentWidget(), nullptr);
    delete navigation;
}

TEST_F(NJColorPickerViewControllerTest, TheFirstTextFieldIsTheFirstVisibleEditableFieldDepthFirst)
{
    QWidget root;
    auto* first = new QWidget(&root);
    auto* hidden = new QLineEdit(first);
    hidden->hide();
    auto* readOnly = new QLineEdit(first);
    readOnly->setReadOnly(true);
    auto* second = new QWidget(&root);
    auto* nested = new QWidget(second);
    auto* deep = new QLineEdit(nested);
    // This field on the root comes after both subtrees in child order.
    new QLineEdit(&root);
    // The hidden and read-only fields are skipped and the search goes depth-first into the second
    // subtree before the root's later child, so it finds the nested field.
    EXPECT_EQ(NJColorPickerViewController::findFirstTextField(&root), deep);
    EXPECT_TRUE(NJColorPickerViewController::hasControlOfClass("QLineEdit", second));
    // A visible read-only field still counts as a control of the class; once it is hidden, first
    // has none.
    EXPECT_TRUE(NJColorPickerViewController::hasControlOfClass("QLineEdit", first));
    readOnly->hide();
    EXPECT_FALSE(NJColorPickerViewController::hasControlOfClass("QLineEdit", first));
    second->hide();
    // With the second subtree hidden, the nested field is no longer a candidate, so the root's
    // last field wins.
    EXPECT_EQ(NJColorPickerViewController::findFirstTextField(&root), root.findChildren<QLineEdit*>().back());
}

TEST_F(NJColorPickerViewControllerTest, TheMaskLeavesOutThePagesOfItsModes)
{
    const unsigned mask = NJColorPanel::pickerMask();
    // Clearing the Wheel bit drops the wheel's toolbar item and leaves the others in order.
    NJColorPanel::setPickerMask(NJColorPickerViewController::kPickerMask & ~(1U << NJColorPanel::Wheel));
    std::vector<QString> identifiers;
    for (const NJColorPanelToolbarItem& item : panel().toolbarItems())
        identifiers.push_back(item.identifier);
    EXPECT_EQ(identifiers, (std::vector<QString> {"sliders", "spectrum", "palettes"}));
    NJColorPanel::setPickerMask(mask);
}

TEST_F(NJColorPickerViewControllerTest, SlidersShowAndMakeTheColourInEachModel)
{
    NJColorSlidersPage page;
    QSignalSpy edits(&page, &NJColorPage::colorEdited);
    page.setColor(QColor(255, 0, 0, 128));
    // Alpha 128 of 255 shows as 50 on the fifth slider, a percentage.
    EXPECT_EQ(page.slider(0)->value(), 255);
    EXPECT_EQ(page.slider(4)->value(), 50);

    page.modelChooser()->setCurrentIndex(NJColorSlidersPage::CMYK);
    EXPECT_EQ(page.model(), NJColorSlidersPage::CMYK);
    // Pure red in CMYK: cyan 0, magenta 100, yellow 100, black 0.
    EXPECT_EQ(page.slider(0)->value(), 0);
    EXPECT_EQ(page.slider(1)->value(), 100);
    EXPECT_EQ(page.slider(2)->value(), 100);
    EXPECT_EQ(page.slider(3)->value(), 0);
    page.slider(3)->setValue(50);
    // Only the slider move is an edit; setColor and the model change emit nothing.
    ASSERT_EQ(edits.count(), 1);
    // Black at 50% halves red: 255 x 0.5 = 127.5, shown as 7f; alpha 0x80 is kept.
    EXPECT_EQ(edits.back().front().value<QColor>().name(QColor::HexArgb), "#807f0000");

    page.setModel(NJColorSlidersPage::Gray);
    EXPECT_FALSE(page.slider(1)->isVisibleTo(&page));
    page.slider(0)->setValue(20);
    // Grey at 20: 255 x 0.2 = 51, so each channel is 0x33.
    EXPECT_EQ(edits.back().front().value<QColor>().name(QColor::HexArgb), "#80333333");

    // A grey keeps the hue it was given when the model shows hue.
    page.setModel(NJColorSlidersPage::HSB);
    page.setColor(QColor::fromHsv(200, 255, 255));
    page.setColor(QColor(Qt::black));
    // Black has no hue of its own, so the hue slider keeps the 200 of the previous colour.
    EXPECT_EQ(page.slider(0)->value(), 200);
    EXPECT_EQ(edits.count(), 2);
}

TEST_F(NJColorPickerViewControllerTest, TheWheelTurnsHuesAnticlockwiseFromTheRightWithSaturationOutwards)
{
    NJColorWheel wheel;
    wheel.resize(216, 216);
    const QRectF disk = wheel.diskRect();
    const double radius = disk.width() / 2;
    const auto [right, full] = wheel.hueSaturationAt(disk.center() + QPointF(radius, 0));
    // A point on the right of the rim is hue 0 at full saturation.
    EXPECT_NEAR(right, 0, 1e-9);
    EXPECT_NEAR(full, 1, 1e-9);
    const auto [up, half] = wheel.hueSaturationAt(disk.center() + QPointF(0, -radius / 2));
    // Up on screen is negative y; half the radius straight up is a quarter turn anticlockwise at
    // half saturation.
    EXPECT_NEAR(up, 0.25, 1e-9);
    EXPECT_NEAR(half, 0.5, 1e-9);
    // Outside the disk a point lands on the rim.
    EXPECT_NEAR(wheel.hueSaturationAt(disk.center() + QPointF(-3 * radius, 0)).second, 1, 1e-9);
    EXPECT_NEAR(wheel.hueSaturationAt(disk.center() + QPointF(-3 * radius, 0)).first, 0.5, 1e-9);
}

TEST_F(NJColorPickerViewControllerTest, EveryPageSpeaksTheSlidersUnitsWithoutMnemonicsAndIsFilledFromTheTop)
{
    const QColor color(0x33, 0x66, 0xcc, 0x80);
    NJColorWheelPage wheel;
    NJColorSlidersPage sliders;
    NJColorDialogPage spectrum;
    NJColorPalettesPage palettes;
    const std::vector<NJColorPage*> pages {&wheel, &sliders, &spectrum, &palettes};
    for (NJColorPage* page : pages) {
        page->setColor(color);
        // A visible '&' in a label or button text would mean a mnemonic marker shown as text.
        for (const QLabel* label : page->findChildren<QLabel*>())
            EXPECT_FALSE(label->isVisibleTo(page) && label->text().contains(u'&')) << label->text().toStdString();
        for (const QAbstractButton* button : page->findChildren<QAbstractButton*>())
            EXPECT_FALSE(button->isVisibleTo(page) && button->text().contains(u'&')) << button->text().toStdString();
    }

    // The spectrum's fields count as the sliders do in their HSB model.
    sliders.setModel(NJColorSlidersPage::HSB);
    int fields = 0;
    for (const QSpinBox* field : spectrum.findChildren<QSpinBox*>()) {
        if (!field->isVisibleTo(&spectrum))
            continue;
        ++fields;
        // Each spin box is named "channelField" plus the index of the slider it matches.
        const int channel = QString(field->objectName()).remove("channelField").toInt();
        EXPECT_EQ(field->maximum(), sliders.slider(channel)->maximum()) << channel;
        EXPECT_EQ(field->value(), sliders.slider(channel)->value()) << channel;
    }
    EXPECT_EQ(fields, 4);

    // At the editor's size no page leaves a blank band at its top or a blank half below.
    for (NJColorPage* page : pages) {
        page->resize(NJColorPanel::kWidth, NJColorPanel::kHeight);
        page->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QRect used;
        for (const QWidget* control : page->findChildren<QWidget*>())
            if (control->isVisibleTo(page) && control->findChildren<QWidget*>().isEmpty())
                used |= QRect(control->mapTo(page, QPoint(0, 0)), control->size());
        const std::string name = page->objectName().toStdString();
        // The topmost control starts within 24 points of the top, and the lowest reaches below two
        // thirds of the page height.
        EXPECT_LT(used.top(), 24) << name;
        EXPECT_GT(used.bottom(), page->height() * 2 / 3) << name << " " << used.bottom() << "/" << page->height();
        // The same margin at the side on every page.
        EXPECT_EQ(used.left(), NJColorPage::kMargin) << name;
    }
    // The sliders' colour is a strip, whatever the number of rows.
    for (const auto model : {NJColorSlidersPage::Gray, NJColorSlidersPage::RGB}) {
        sliders.setModel(model);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The preview stays under a sixth of the page height for one row (Gray) or several (RGB).
        EXPECT_LT(sliders.findChild<QWidget*>(QStringLiteral("colorPreview"))->height(), sliders.height() / 6) << model;
    }
}

TEST_F(NJColorPickerViewControllerTest, AnEmptyCustomWellShowsThePageThroughOnTheDarkTheme)
{
    NJColorPalettesPage page;
    page.setPalette(applicationpalette::forTheme(true));
    page.resize(NJColorPanel::kWidth, NJColorPanel::kHeight);
    page.show();
    const int last = page.customWells()->count() - 1;
    // Qt's last custom colour is white by default; the page must not show that white when empty.
    ASSERT_EQ(QColorDialog::customColor(QColorDialog::customCount() - 1), QColor(Qt::white));
    const auto shown = [&page, last] {
        return page.customWells()->grab().toImage().pixelColor(page.customWells()->wellRect(last).center());
    };
    // The empty well shows the page's window colour from the dark palette.
    EXPECT_EQ(shown(), page.palette().color(QPalette::Window));
    // Clicking the well selects it, so the add button stores the current colour there.
    QTest::mouseClick(page.customWells(), Qt::LeftButton, {}, page.customWells()->wellRect(last).center());
    page.setColor(QColor(0x12, 0x34, 0x56));
    page.addButton()->click();
    EXPECT_EQ(shown(), QColor(0x12, 0x34, 0x56));
}

TEST_F(NJColorPickerViewControllerTest, APaletteColourKeepsTheOpacityAndTheCurrentColourBecomesACustomOne)
{
    NJColorPalettesPage page;
    page.resize(NJColorPanel::kWidth, NJColorPanel::kHeight);
    QSignalSpy edits(&page, &NJColorPage::colorEdited);
    page.setColor(QColor(0x33, 0x66, 0xcc, 0x80));
    // The second well of the first row is Qt's second colour of its first row.
    QTest::mouseClick(page.basicWells(), Qt::LeftButton, {}, page.basicWells()->wellRect(1).center());
    ASSERT_EQ(edits.count(), 1);
    QColor expected = QColorDialog::standardColor(6);
    // The palette's colour takes the current colour's alpha, 0x80.
    expected.setAlpha(0x80);
    EXPECT_EQ(edits.back().front().value<QColor>().name(QColor::HexArgb), expected.name(QColor::HexArgb));

    page.setColor(QColor(0x12, 0x34, 0x56));
    page.addButton()->click();
    // The add button writes the current colour into the first custom slot, and clicking that well
    // sends it back as an edit.
    EXPECT_EQ(QColorDialog::customColor(0).name(QColor::HexArgb), "#ff123456");
    QTest::mouseClick(page.customWells(), Qt::LeftButton, {}, page.customWells()->wellRect(0).center());
    EXPECT_EQ(edits.back().front().value<QColor>().name(QColor::HexArgb), "#ff123456");
}
