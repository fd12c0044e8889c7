/*
 * Checks the preferences window against a fixture host that records what the window asks of the
 * loupe preview: example texts following the code style and settings, when the preview docks,
 * stays and fades, the capture slider's limits, the shortcut recorders, launch at login and
 * contrast in both themes. Tests change settings through m_defaults and read controls back by
 * object name, and time passes only when the manual scheduler is advanced. Theme changes need the
 * default set, themeChanged called and the event loop run before widgets show the new palette. A
 * helper outside the fixture measures how far an image's most distinct colour stands from its
 * commonest.
 */
#include "tests/windows/PreferencesFixture.h"

#include "uikit/application/ThemeColors.h"
#include "uikit/shortcuts/KeyShortcut.h"
#include "uikit/shortcuts/NJShortcutView.h"
#include "uikit/slideshow/WNJSliderCell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

class PreferencesWindowTest : public PreferencesFixture {
protected:
    QString text(const char* name) const { return control<QLabel>(name)->text(); }
    // Copies the stored codeStyle dictionary and the named group, changes one entry, then stores
    // the whole dictionary back, since codeStyle is the key that is set; both codeStyle and the
    // group must already hold dictionaries, as they are dereferenced.
    void setStyle(const char* group, const char* key, Value value)
    {
        const Value stored = m_defaults.objectForKey("codeStyle");
        Dictionary style = *stored.dictionary();
        Dictionary entries = *style.get(group).dictionary();
        entries.set(key, std::move(value));
        style.set(group, Value(std::move(entries)));
        m_defaults.setObject("codeStyle", Value(std::move(style)));
    }
    // Press, set and release, so the change counts as a finished drag rather than a value moving
    // under a held slider.
    void changeCapture(int value)
    {
        auto* slider = control<QSlider>("captureSlider");
        slider->setSliderDown(true);
        slider->setValue(value);
        slider->setSliderDown(false);
    }
};

TEST_F(PreferencesWindowTest, ExamplesFollowTheCodeStyle)
{
    open();
    EXPECT_EQ(text("hexExample"), "0xaa00ff");
    EXPECT_EQ(text("cssExample"), "#aa00ff");
    EXPECT_EQ(text("floatExample"), "0.25");
    EXPECT_EQ(text("whiteSpaceExample"), "red:0.25, green:0.45");

    // Ticking the box adds a space after each colon.
    control<QCheckBox>("whiteSpaceKvcCheckBox")->click();
    EXPECT_EQ(text("whiteSpaceExample"), "red: 0.25, green: 0.45");
    setStyle("hex", "useUppercase", Value::integer(1));
    EXPECT_EQ(text("hexExample"), "0xAA00FF");
}

TEST_F(PreferencesWindowTest, AStyleChangeWhileHiddenIsNotRendered)
{
    open();
    m_controller->window()->close();
    setStyle("hex", "useUppercase", Value::integer(1));
    // While the window is closed the example keeps its old text; reopening shows the change.
    EXPECT_EQ(text("hexExample"), "0xaa00ff");
    open();
    EXPECT_EQ(text("hexExample"), "0xAA00FF");
}

TEST_F(PreferencesWindowTest, InfoTextsFollowTheirSettings)
{
    const std::vector<std::tuple<const char*, Value, const char*, QString>> cases {
        {"openFormatsAfterPick", Value::boolean(true), "afterPickInfo", "Alt+Click copies directly to Clipboard"},
        {"openFormatsAfterPick", Value::boolean(false), "afterPickInfo", "Alt+Click opens Colors & Formats Dialog"},
        {"recentMenuItems", Value::integer(1), "recentMenuItemInfo", "Pressing Alt will show recently favorited colors"},
        {"recentMenuItems", Value::integer(0), "recentMenuItemInfo", "Pressing Alt will show recently picked colors"},
        {"recentMenuItems", Value::integer(-3), "recentMenuItemInfo", "Pressing Alt will show recently picked colors"},
        {"switchLensInputControls", Value::boolean(true), "magnificationInfoText", "Alt+Pinch Zoom\nScroll"},
        {"switchLensInputControls", Value::boolean(true), "captureAreaInfoText", "Pinch Zoom\nAlt+Scroll"},
        {"switchLensInputControls", Value::boolean(false), "magnificationInfoText", "Pinch Zoom\nAlt+Scroll"},
        {"switchLensInputControls", Value::boolean(false), "captureAreaInfoText", "Alt+Pinch Zoom\nScroll"},
    };
    open();
    // Each case sets its key before reading the field, so the cases run in order.
    for (const auto& [key, value, field, expected] : cases) {
        m_defaults.setObject(key, value);
        EXPECT_EQ(text(field), expected) << key << " " << value.description();
    }
}

TEST_F(PreferencesWindowTest, ThePreviewStaysUntilTwoAndAQuarterSecondsAfterTheLastChange)
{
    open();
    changeCapture(25);
    EXPECT_EQ(m_host->parent, m_controller->window());
    EXPECT_EQ(m_host->colorInfo, 1);
    EXPECT_TRUE(m_host->peek);
    // The second change comes 1.0 second in; at 3.0 and 3.25 seconds, 2.0 and 2.25 after it, the
    // preview is still docked, and by 3.5 it is gone and fully faded.
    m_scheduler.advance(1.0);
    changeCapture(29);
    m_scheduler.advance(2.0);
    EXPECT_EQ(m_host->parent, m_controller->window());
    m_scheduler.advance(0.25);
    EXPECT_EQ(m_host->parent, m_controller->window());
    m_scheduler.advance(0.25);
    EXPECT_EQ(m_host->parent, nullptr);
    EXPECT_DOUBLE_EQ(m_host->alpha, 0);

    // The next change fades the preview in again.
    changeCapture(33);
    m_scheduler.advance(0.3);
    EXPECT_EQ(m_host->parent, m_controller->window());
    EXPECT_DOUBLE_EQ(m_host->alpha, 1);
}

TEST_F(PreferencesWindowTest, TheThemeReachesThePreviewAndTheCaptureSliderEndsAtTheLargestCapture)
{
    // Built without opening, so the host's values can be set before the window first reads them.
    make();
    m_host->maxDiameter = 400;
    m_host->zoom = 8;
    open();
    auto* slider = control<WNJSliderCell>("captureSlider");
    // From the first showing the slider ends at 400 / 8, stored odd; no part of it is
    // drawn as lying beyond.
    EXPECT_EQ(slider->maximum(), 49);
    EXPECT_EQ(slider->value(), 31);
    EXPECT_DOUBLE_EQ(slider->maxSliderValue(), 0);
    m_host->zoom = 10;
    m_host->capture = 51;
    auto* theme = control<QComboBox>("themePopupButton");
    theme->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's choice
    // would.
    emit theme->activated(1);
    EXPECT_EQ(m_host->appearanceReads, 1);
    // With zoom 10, 400 / 10 is 40, so the maximum becomes 39 and capture 51 is held at 39.
    EXPECT_EQ(slider->maximum(), 39);
    EXPECT_EQ(slider->value(), 39);
    EXPECT_DOUBLE_EQ(slider->maxSliderValue(), 0);
    // The slider is capped, the stored value stays.
    EXPECT_DOUBLE_EQ(m_defaults.doubleForKey("captureValue"), 31);
}

TEST_F(PreferencesWindowTest, ThePreviewShowsAndFollowsASliderWhileItIsHeld)
{
    open();
    auto* zoom = control<QSlider>("magnificationSlider");
    zoom->setSliderDown(true);
    EXPECT_EQ(m_host->parent, m_controller->window());
    // While held the preview follows the slider, but the default keeps 8 until release.
    zoom->setSliderPosition(12);
    EXPECT_DOUBLE_EQ(m_host->zoom, 12);
    EXPECT_DOUBLE_EQ(m_defaults.doubleForKey("magnificationValue"), 8);
    auto* capture = control<QSlider>("captureSlider");
    capture->setSliderDown(true);
    capture->setSliderPosition(26);
    // Position 26 reaches the host as 27, the odd value.
    EXPECT_DOUBLE_EQ(m_host->capture, 27);
    capture->setSliderDown(false);
    // Held for longer than the preview lasts, it stays.
    m_scheduler.advance(3.0);
    EXPECT_EQ(m_host->parent, m_controller->window());
    zoom->setSliderDown(false);
    EXPECT_DOUBLE_EQ(m_defaults.doubleForKey("magnificationValue"), 12);
    // 2.5 seconds after the release is past the 2.25 second limit, so the preview is gone.
    m_scheduler.advance(2.5);
    EXPECT_EQ(m_host->parent, nullptr);
}

TEST_F(PreferencesWindowTest, AfterAThemeChangeThePreviewDocksAgainOnceTheWindowRepainted)
{
    open();
    m_controller->displayViewForIdentifier(PreferencesWindowController::kAppearance, false);
    changeCapture(25);
    const int docked = m_host->dockCount;
    auto* theme = control<QComboBox>("themePopupButton");
    theme->setCurrentIndex(1);
    emit theme->activated(1);
    // What lies under the preview still shows the old theme.
    EXPECT_EQ(m_host->parent, nullptr);
    // Running events and pending tasks does not dock it yet; only kRestyleSettle later does, once
    // more.
    QCoreApplication::processEvents();
    m_scheduler.runPending();
    EXPECT_EQ(m_host->dockCount, docked);
    m_scheduler.advance(PreferencesWindowController::kRestyleSettle);
    EXPECT_EQ(m_host->parent, m_controller->window());
    EXPECT_EQ(m_host->dockCount, docked + 1);
}

TEST_F(PreferencesWindowTest, TheCaptureSliderStoresNothingPastTheLargestCapture)
{
    make();
    m_host->zoom = 9;
    open();
    auto* slider = control<WNJSliderCell>("captureSlider");
    // With zoom 9 the largest capture stored is 43, and a drag to 44 stores 43 too.
    slider->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_DOUBLE_EQ(m_defaults.doubleForKey("captureValue"), 43);
    changeCapture(21);
    slider->setSliderDown(true);
    slider->setSliderPosition(44);
    slider->setSliderDown(false);
    EXPECT_DOUBLE_EQ(m_defaults.doubleForKey("captureValue"), 43);
}

TEST_F(PreferencesWindowTest, BothRecordersAreDarkFieldsInTheDarkTheme)
{
    open();
    // The lightness most of a recorder's pixels have: its ground.
    const auto ground = [](NJShortcutView* recorder) {
        const QImage image = recorder->grab().toImage();
        std::array<int, 256> counts {};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[static_cast<std::size_t>(image.pixelColor(x, y).lightness())];
        return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    };
    for (NJShortcutView* recorder : {m_controller->shortcutPicker(), m_controller->shortcutOverlay()})
        EXPECT_GT(ground(recorder), 200);
    m_defaults.setObject("userInterface", Value("dark"));
    // Setting the default alone is not enough; themeChanged applies it.
    m_app->themeChanged();
    ASSERT_TRUE(m_app->darkMode());
    // The widgets take the new palette as the event loop delivers it.
    QCoreApplication::processEvents();
    for (NJShortcutView* recorder : {m_controller->shortcutPicker(), m_controller->shortcutOverlay()})
        EXPECT_LT(ground(recorder), 60);
}

TEST_F(PreferencesWindowTest, LaunchAtLoginChangesOnlyWhatDiffersAndShowsWhatHappened)
{
    open();
    auto* box = control<QCheckBox>("launchAtLogin");
    EXPECT_FALSE(box->isChecked());
    // With the box matching the system, calling the handler changes nothing.
    m_controller->launchAtLoginChanged();
    EXPECT_EQ(m_host->loginChanges, 0);
    box->click();
    EXPECT_EQ(m_host->loginChanges, 1);
    EXPECT_TRUE(m_host->loginItem);
    // A refused change leaves the box as the system has it.
    m_host->loginItemFails = true;
    box->click();
    EXPECT_EQ(m_host->loginChanges, 2);
    EXPECT_TRUE(box->isChecked());
}

TEST_F(PreferencesWindowTest, RecordersStoreTheirShortcuts)
{
    open();
    NJShortcutView* picker = m_controller->shortcutPicker();
    NJShortcutView* overlay = m_controller->shortcutOverlay();
    EXPECT_EQ(picker->emptyCaption(), "Click to record shortcut");
    EXPECT_EQ(picker->associatedUserDefaultsKey(), "PickColorShortCut");
    EXPECT_EQ(overlay->associatedUserDefaultsKey(), "ColorsAndFormatsShortCut");

    m_controller->focusShortcutOverlay();
    // Space on the focused recorder starts recording; the next shortcut ends it and is stored as
    // bytes.
    QTest::keyClick(overlay, Qt::Key_Space);
    ASSERT_TRUE(m_controller->isShortcutRecording());
    QTest::keyClick(overlay, Qt::Key_X, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_FALSE(m_controller->isShortcutRecording());
    const auto* bytes = m_defaults.objectForKey("ColorsAndFormatsShortCut").bytes();
    ASSERT_NE(bytes, nullptr);
    const auto stored = KeyShortcut::shortcutWithData(*bytes);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->keyCode(), 7u);

    m_controller->focusShortcutPicker();
    QTest::keyClick(picker, Qt::Key_Space);
    ASSERT_TRUE(picker->isRecording());
    // Cancelling ends recording with nothing stored.
    m_controller->cancelShortcutRecording();
    EXPECT_FALSE(m_controller->isShortcutRecording());
}

} // namespace

// How far the pixel that stands out most stands from the ground, the colour most pixels have.
double strongestContrast(const QImage& image)
{
    // Counts each exact colour; the commonest one is taken as the ground.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // On a tie max_element keeps the first, the lowest QRgb in the map's order.
    const QColor ground(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first);
    // Starts at 1, so a single-colour image gives 1.
    double strongest = 1;
    for (const auto& [rgb, count] : counts)
        strongest = std::max(strongest, themecolors::contrastRatio(QColor(rgb), ground));
    return strongest;
}

TEST_F(PreferencesWindowTest, HintsReadAndIndicatorsShowInBothThemes)
{
    open();
    for (const bool dark : {false, true}) {
        m_defaults.setObject("userInterface", Value(dark ? "dark" : "light"));
        m_app->themeChanged();
        QCoreApplication::processEvents();
        for (const char* hint : {"afterPickInfo", "recentMenuItemInfo"})
            EXPECT_GE(strongestContrast(control<QLabel>(hint)->grab().toImage()), 4.5) << hint << dark;
        const QPalette palette = QApplication::palette();
        EXPECT_GE(themecolors::contrastRatio(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight)),
                  4.5)
            << dark;
        for (QAbstractButton* button : m_controller->window()->findChildren<QAbstractButton*>()) {
            if (!qobject_cast<QRadioButton*>(button) && !qobject_cast<QCheckBox*>(button))
                continue;
            // The option taken from the button lets the style place its indicator.
            QStyleOptionButton option;
            option.initFrom(button);
            const QStyle::SubElement indicator = qobject_cast<QRadioButton*>(button)
                ? QStyle::SE_RadioButtonIndicator
                : QStyle::SE_CheckBoxIndicator;
            const QRect area = button->style()->subElementRect(indicator, &option, button);
            // Only the indicator area is grabbed, and its mark must stand 3 to 1 from its ground.
            EXPECT_GE(strongestContrast(button->grab(area).toImage()), 3.0) << button->text().toStdString() << dark;
        }
    }
}
