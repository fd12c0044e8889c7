/*
 * Runs the preferences panes, the about window, the welcome tour, the shortcut recorders and the
 * taken-shortcut alert on an offscreen screen at 144 dpi, and checks that text, icons and images
 * grow with the fonts and that nothing is cut or overlapped. The platform environment is set by a
 * namespace-scope initializer, before the fixture creates the application, and the fixture then
 * confirms the dpi took effect. Two helpers report a widget by its object name or class and check
 * that every visible text control gets the size its hints ask for and lies inside its view. Most
 * tests open the preferences window through PreferencesFixture and force layouts to activate
 * before measuring.
 */
#include "tests/windows/PreferencesFixture.h"
#include "tests/windows/AboutWindowChecks.h"
#include "tests/windows/DockedLoupeChecks.h"
#include "windows/AboutInfoWindow.h"
#include "windows/AboutWindowController.h"
#include "uikit/application/NamedImage.h"
#include "uikit/shortcuts/NJKey.h"
#include "uikit/shortcuts/NJShortcutView.h"
#include "uikit/shortcuts/ShortcutTakenAlert.h"
#include "windows/NJPrefsWindowController.h"
#include "windows/WelcomeWindowController.h"
#include "uikit/slideshow/WNJSliderDotsControl.h"
#include "uikit/slideshow/WNJSliderView.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include <string>

namespace {

// The desktop of a user whose font settings say Xft.dpi: 144, as the program sees it:
// one point is one pixel, and text in points is half as large again.
const bool kLargeFonts = [] {
    // Runs at static initialization, so the variables are in place before any QApplication reads
    // them; the screen configuration file comes from the build.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VENDREL_LARGE_FONT_SCREENS);
    // With scaling off, 144 dpi enlarges point-sized fonts rather than setting a device pixel
    // ratio.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return true;
}();

std::string nameOf(const QWidget* widget)
{
    // Unnamed widgets fall back to their class name, so every failure message names something.
    return widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName().toStdString();
}

// Every visible text control in the view has the room its size hints ask for, inside the view.
void expectNothingCut(const QWidget* view)
{
    // Only visible labels, buttons, combo boxes and shortcut recorders are measured.
    int checked = 0;
    for (const QWidget* widget : view->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(view)
            || !(qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)
                 || qobject_cast<const QComboBox*>(widget) || qobject_cast<const NJShortcutView*>(widget)))
            continue;
        ++checked;
        const auto* label = qobject_cast<const QLabel*>(widget);
        // A word-wrapped label may be narrower than its hint, so it only needs the height its text
        // takes at its current width.
        if (label && label->wordWrap())
            EXPECT_GE(widget->height(), widget->heightForWidth(widget->width())) << nameOf(widget);
        else
            EXPECT_GE(widget->width(), widget->minimumSizeHint().width()) << nameOf(widget);
        EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << nameOf(widget);
        const QRect frame(widget->mapTo(view, QPoint(0, 0)), widget->size());
        // Mapped into the view's coordinates, the whole widget must lie inside the view's
        // rectangle.
        EXPECT_TRUE(view->rect().contains(frame)) << nameOf(widget);
    }
    // More than two controls per view, so an empty or unlaid view does not pass by default.
    EXPECT_GT(checked, 2) << nameOf(view);
}

class LargeFontLayoutTest : public PreferencesFixture {
protected:
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        // Reading the flag ties the fixture to the environment set above.
        ASSERT_TRUE(kLargeFonts);
        // 144 dpi confirms the configuration file reached the offscreen platform.
        ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 144);
    }
};

TEST_F(LargeFontLayoutTest, PreferencePanesGrowUntilNoLabelIsCut)
{
    open();
    for (const QString& identifier : m_controller->toolbarIdentifiers()) {
        m_controller->displayViewForIdentifier(identifier, false);
        // The last content subview is the pane just displayed.
        QWidget* pane = m_controller->contentSubviews().back();
        // Activating the layout now sets geometries without running the event loop.
        pane->layout()->activate();
        expectNothingCut(pane);
        // The window must be at least as tall as the pane it holds.
        EXPECT_GE(m_controller->window()->height(), pane->height());
    }
}

TEST_F(LargeFontLayoutTest, TheDockedLoupeCoversNoLabelOrControlOnEitherSide)
{
    expectTheDockedLoupeCoversNoControl(m_defaults, *m_platform, m_scheduler, QSize(1280, 1024));
}

TEST_F(LargeFontLayoutTest, CodeStyleFieldsWidenWithTheirText)
{
    open();
    // The code style pane is the last.
    m_controller->displayViewForIdentifier(m_controller->toolbarIdentifiers().back(), false);
    QWidget* pane = m_controller->contentSubviews().back();
    pane->layout()->activate();
    int checked = 0;
    for (const QWidget* field : pane->findChildren<QWidget*>()) {
        // Spin boxes count, and line edits only when they are not a spin box's inner editor, so
        // each field is measured once.
        const bool entry = qobject_cast<const QAbstractSpinBox*>(field)
            || (qobject_cast<const QLineEdit*>(field) && !qobject_cast<const QAbstractSpinBox*>(field->parentWidget()));
        if (!entry || !field->isVisibleTo(pane))
            continue;
        ++checked;
        // As wide, against the height of a line of its text, as the field is at 96 dpi.
        EXPECT_GE(field->width(), 4 * field->fontMetrics().height()) << nameOf(field);
    }
    // The pane shows at least seven such fields.
    EXPECT_GE(checked, 7);
}

TEST_F(LargeFontLayoutTest, TheTourLinkIsAsLargeAsTheTextOfItsField)
{
    WelcomeWindowController tour(m_defaults, {}, {});
    const QLabel* link = tour.linkToShortcuts();
    // At 144 dpi a font's pixel size exceeds its point size, so the link's rich text must state
    // that pixel size itself to match its field.
    const int size = QFontInfo(link->font()).pixelSize();
    EXPECT_GT(size, link->font().pointSize());
    EXPECT_TRUE(link->text().contains(QString("font-size:%1px").arg(size))) << link->text().toStdString();
}

TEST_F(LargeFontLayoutTest, ToolbarIconsAndTourPicturesGrowWithTheText)
{
    open();
    const auto* toolbar = m_controller->window()->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_GE(toolbar->iconSize().height(), 36);
    for (const QAction* item : toolbar->actions())
        EXPECT_EQ(item->icon().actualSize(toolbar->iconSize()), toolbar->iconSize()) << item->text().toStdString();

    WelcomeWindowController tour(m_defaults, {}, {});
    EXPECT_EQ(tour.imageTheme()->pixmap().size(), QSize(480, 240));
    EXPECT_GE(tour.movieHiPrecision()->minimumHeight(), 270);
}

TEST_F(LargeFontLayoutTest, TheRecordersButtonsGrowWithTheText)
{
    open();
    NJShortcutView* recorder = m_controller->shortcutPicker();
    // Any set shortcut makes the recorder show its clear button.
    recorder->setShortcutValue(NJShortcut(8, 0x100000));
    const QWidget* clear = recorder->findChild<QWidget*>("clearButton");
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisibleTo(recorder));
    // The 14 pixel image and its 1 pixel margins, half as large again.
    const int side = namedImage("RemoveBtn").width() * 3 / 2 + 2;
    EXPECT_EQ(clear->size(), QSize(side, side));
    EXPECT_EQ(clear->sizeHint(), QSize(side - 2, side - 2));
}

TEST_F(LargeFontLayoutTest, TheKeyCapsTextGrowsWithTheRest)
{
    open();
    NJShortcutView* recorder = m_controller->shortcutPicker();
    const NJKey* cap = recorder->findChild<NJKey*>("mainKey");
    ASSERT_NE(cap, nullptr);
    // The caps' 13 pixels and the recorder's 29 at 96 dpi, half as large again.
    EXPECT_GE(QFontInfo(NJKey::largeTextAttributes().font).pixelSize(), 19);
    EXPECT_GE(recorder->height(), 43);
    // The cap leaves 8 pixels beyond one line of its large text.
    EXPECT_GE(cap->height(), QFontMetrics(NJKey::largeTextAttributes().font).height() + 8);
}

TEST_F(LargeFontLayoutTest, TheAboutButtonsKeepRoomAroundTheirLabels)
{
    AboutWindowController controller("2.1");
    AboutInfoWindow& about = *controller.window();
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // Forces the layout before measuring, as the window was only just exposed.
    about.layout()->activate();
    expectNothingCut(&about);
    // 96 is the about icon's default 64 pixels scaled by 3 / 2.
    expectCompactWithTheIconAndOneCopyrightLine(about, 96);
    for (const QPushButton* button : {about.homepageButton(), about.twitterButton()}) {
        const QFontMetrics metrics(button->font());
        // Each button is at least two line heights wider than its label, leaving room on both
        // sides.
        EXPECT_GE(button->width() - metrics.horizontalAdvance(button->text()), 2 * metrics.height())
            << button->text().toStdString();
    }
}

} // namespace

TEST_F(LargeFontLayoutTest, ImagesGrowWithTheText)
{
    const QPixmap small = namedImage("search");
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(scaledNamedImage("search").size(), small.size() * 3 / 2);
    // An "@2x" file counts in plain pixels too.
    EXPECT_EQ(scaledNamedImage("General").deviceIndependentSize(), QSizeF(48, 48));
    // An unknown name gives a null pixmap instead of a scaled empty one.
    EXPECT_TRUE(scaledNamedImage("no such image").isNull());
}


TEST_F(LargeFontLayoutTest, TheTourDotsGrowAndEveryPageKeepsItsControlsClearOfThem)
{
    WelcomeWindowController tour(m_defaults, {}, {});
    tour.show();
    WNJSliderView* slider = tour.containerView();
    const WNJSliderDotsControl* dots = slider->dotsControl();
    EXPECT_GE(dots->height(), 22);
    EXPECT_GE(dots->dotAt(0)->icon().actualSize(QSize(64, 64)).height(), 22);
    // The tour's five pages, indices 0 to 4.
    for (std::size_t step = 0; step < 5; ++step) {
        slider->displaySlideAtIndex(step);
        QWidget* page = slider->displayedSlide();
        page->layout()->activate();
        for (const QWidget* widget : page->findChildren<QWidget*>()) {
            // The background view covers the whole page, so it would always reach the dots.
            if (!widget->isVisibleTo(page) || widget->inherits("WNJBackgroundView"))
                continue;
            // The bottom of each widget, mapped into the slider's coordinates, must stay 12 pixels
            // above the top of the dots.
            EXPECT_LE(widget->mapTo(slider, QPoint(0, widget->height())).y() + 12, dots->y()) << nameOf(widget);
        }
    }
    tour.close();
}

TEST_F(LargeFontLayoutTest, TheTakenAlertWarnsUnderAShortTitleWithItsHeadlineOnOneLine)
{
    const QString headline = QStringLiteral("The key combination Super+Shift+S cannot be used");
    ShortcutTakenAlert alert(headline, QStringLiteral("This combination is used by a menu."), QStringLiteral("OK"));
    alert.show();
    EXPECT_EQ(alert.icon(), QMessageBox::Warning);
    // The headline's wording stays out of the title, which is meant to be short.
    EXPECT_FALSE(alert.windowTitle().contains(QStringLiteral("combination")));
    QLabel* shown = nullptr;
    // The last label containing the word becomes the one measured.
    for (QLabel* label : alert.findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("cannot")))
            shown = label;
    }
    ASSERT_NE(shown, nullptr);
    // Less than two line spacings tall means the headline was laid out on one line.
    EXPECT_LT(shown->height(), 2 * shown->fontMetrics().lineSpacing());
    alert.close();
}
