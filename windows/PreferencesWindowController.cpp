/*
 * Drives the preferences window. It has three panes built from designer forms and bound to user
 * defaults, and shows a live loupe preview while appearance settings change. Construction builds
 * and scales the panes; awakeFromNib then binds the controls through DefaultsBinding, sets up the
 * shortcut recorders and observes the settings that choose the hint texts. showWindow refreshes
 * the format processor and examples, lets the base class build and show the window, and starts the
 * code-style and lens listeners. windowWillClose and the destructor remove those listeners.
 * Changes to loupe-related controls dock the loupe to the window, fade it in and schedule
 * hideLoupe, which fades it out after a quiet spell unless a slider is held.
 */
#include "PreferencesWindowController.h"

#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsStore.h"
#include "formats/QVDisplayFormatNameTransformer.h"
#include "formats/QVExportFormatNameTransformer.h"
#include "formats/QVFormatRepository.h"
#include "formats/processor/QVFormatProcessor.h"
#include "loupe/QVLensBase.h"
#include "uikit/application/NJApplication.h"
#include "uikit/shortcuts/NJKey.h"
#include "uikit/shortcuts/NJShortcutView.h"
#include "uikit/shortcuts/ShortcutColors.h"
#include "uikit/slideshow/WNJSliderCell.h"
#include "uikit/views/ViewAdditions.h"
#include "windows/AfterRepaint.h"
#include "windows/AppPreferencesHost.h"
#include "windows/DefaultsBinding.h"
#include "windows/QVFormatThemeTransformer.h"
#include "windows/QVOddFloatTransformer.h"
#include "windows/QVPreferenceWindow.h"

#include "ui_AppearancePreferencePane.h"
#include "ui_CodeStylePreferencePane.h"
#include "ui_GeneralPreferencePane.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// Hint texts picked by the settings handlers below; each pair is chosen between, or swapped, by
// one setting.
constexpr const char* kOptionPinchInfo = "Alt+Pinch Zoom\nScroll";
constexpr const char* kOptionScrollInfo = "Pinch Zoom\nAlt+Scroll";
constexpr const char* kCopiesDirectlyInfo = "Alt+Click copies directly to Clipboard";
constexpr const char* kOpensOverlayInfo = "Alt+Click opens Colors & Formats Dialog";
constexpr const char* kFavoritesInfo = "Pressing Alt will show recently favorited colors";
constexpr const char* kHistoryInfo = "Pressing Alt will show recently picked colors";

// Templates that updateExamples renders through the format processor into the code-style pane's
// example labels.
constexpr const char* kHexExample = "{{hexColor(color)}}";
constexpr const char* kCssExample = "{{csshexColor(color)}}";
constexpr const char* kFloatExample = "{{decimal(color, rgba.r)}}";
constexpr const char* kWhiteSpaceExample =
    "red:{{kvcDecimal(color, rgba.r)}}{{separator(comma)}}green:{{kvcDecimal(color, rgba.g)}}";

template <class Transformer>
std::shared_ptr<const ValueTransformer> transformer()
{
    // Types that already derive from ValueTransformer are used directly; any other type is wrapped
    // in ValueTransformerAdapter, decided at compile time.
    if constexpr (std::is_base_of_v<ValueTransformer, Transformer>)
        return std::make_shared<const Transformer>();
    else
        return std::make_shared<const ValueTransformerAdapter<Transformer>>();
}

// Appends the names in order after any items the combo already holds.
void fillFormatNames(QComboBox* combo, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        combo->addItem(QString::fromStdString(name));
}

} // namespace

PreferencesWindowController::PreferencesWindowController(UserDefaults& defaults, std::unique_ptr<PreferencesHost> host)
    : m_defaults(defaults)
    , m_host(std::move(host))
    , m_generalUi(std::make_unique<Ui::GeneralPreferencePane>())
    , m_appearanceUi(std::make_unique<Ui::AppearancePreferencePane>())
    , m_codestyleUi(std::make_unique<Ui::CodeStylePreferencePane>())
{
    // Each pane is parented to the window, so the window owns it; the Ui structs only point into
    // the panes.
    m_general = new QWidget(window());
    m_generalUi->setupUi(m_general);
    m_appearance = new QWidget(window());
    m_appearanceUi->setupUi(m_appearance);
    m_codestyle = new QWidget(window());
    m_codestyleUi->setupUi(m_codestyle);
    // The fields' widths are drawn for 96 dpi; larger fonts need them wider.
    for (QWidget* field : m_codestyle->findChildren<QWidget*>()) {
        // Only fields with a set maximum are scaled; QWIDGETSIZE_MAX means unlimited and is left
        // alone.
        if (field->maximumWidth() < QWIDGETSIZE_MAX)
            field->setMaximumWidth(viewadditions::scaledPixelSize(field->maximumWidth(), field));
    }
    // The panes stay hidden until the base class shows the chosen one.
    for (QWidget* pane : {m_general.data(), m_appearance.data(), m_codestyle.data()})
        pane->hide();
    awakeFromNib();
}

PreferencesWindowController::~PreferencesWindowController()
{
    // The listeners and observers call back into this controller, so all of them are removed
    // before it is destroyed.
    removeListeners();
    for (const UserDefaults::Token token : m_infoTokens)
        m_defaults.removeObserver(token);
}

std::shared_ptr<PreferencesWindow> PreferencesWindowController::make(AppDelegate& delegate, UserDefaults& defaults)
{
    return std::make_shared<PreferencesWindowController>(defaults, std::make_unique<AppPreferencesHost>(delegate));
}

NJShortcutView* PreferencesWindowController::shortcutPicker() const
{
    return m_generalUi->shortcutPicker;
}

NJShortcutView* PreferencesWindowController::shortcutOverlay() const
{
    return m_generalUi->shortcutOverlay;
}

WNJSliderCell* PreferencesWindowController::captureSlider() const
{
    return m_appearanceUi->captureSlider;
}

void PreferencesWindowController::awakeFromNib()
{
    // The binding is a child QObject of this controller and also receives the bundle's default
    // values.
    m_binding = new DefaultsBinding(m_defaults, SettingsStore::readBundleDefaults(), this);
    m_formatProcessor = std::make_unique<QVFormatProcessor>();
    // The processor takes the current preferences before any example is rendered.
    m_formatProcessor->applyPreferences(m_defaults);
    shortcutPicker()->setAssociatedUserDefaultsKey(settingskeys::kPickColorShortCut.name, m_defaults);
    shortcutOverlay()->setAssociatedUserDefaultsKey(settingskeys::kColorsAndFormatsShortCut.name, m_defaults);
    // The checkbox starts from the host's actual login-item state, not from a stored setting.
    m_generalUi->launchAtLogin->setChecked(m_host->isAppLoginItem());
    connect(m_generalUi->launchAtLogin, &QAbstractButton::clicked, this, [this] { launchAtLoginChanged(); });
    bindControls();
    // The info texts read as hints, in the theme's readable hint colour.
    for (QLabel* info : {m_generalUi->afterPickInfo, m_generalUi->recentMenuItemInfo,
                         m_appearanceUi->magnificationInfoText, m_appearanceUi->captureAreaInfoText})
        info->setForegroundRole(QPalette::PlaceholderText);
    // The info texts follow their settings, whoever changes them.
    m_infoTokens.push_back(m_defaults.observe(settingskeys::kOpenFormatsAfterPick.name,
                                              [this](const std::string&, const Value&) { afterPickChanged(); }));
    // The tokens are kept so that the destructor can remove these observers.
    m_infoTokens.push_back(m_defaults.observe(settingskeys::kRecentMenuItems.name,
                                              [this](const std::string&, const Value&) { recentMenuItemChanged(); }));
    m_infoTokens.push_back(m_defaults.observe(settingskeys::kSwitchLensInputControls.name,
                                              [this](const std::string&, const Value&) { lensControlsChanged(); }));
}

void PreferencesWindowController::bindControls()
{
    using Key = QVCodeStyle::Key;
    Ui::GeneralPreferencePane& general = *m_generalUi;
    auto* afterPick = new QButtonGroup(m_general);
    // Ids 0 and 1 tell the two choices apart inside the bound group.
    afterPick->addButton(general.copyAfterPickRadioButton, 0);
    afterPick->addButton(general.openAfterPickRadioButton, 1);
    m_binding->bindButtonGroup(afterPick, settingskeys::kOpenFormatsAfterPick);
    const QVFormatRepository& repository = QVFormatRepository::sharedRepository();
    std::vector<std::string> names;
    // A repository without an export list leaves the combo empty.
    if (const auto list = repository.exportFormatList()) {
        for (const QVFormatDefinition& format : *list)
            names.push_back(format.name());
    }
    fillFormatNames(general.exportFormatComboBox, names);
    m_binding->bindComboIndex(general.exportFormatComboBox, settingskeys::kExportFormat,
                              transformer<QVExportFormatNameTransformer>());
    m_binding->bindSpinBox(general.recentMenuItemsSpinBox, settingskeys::kRecentMenuItems);
    m_binding->bindComboIndex(general.highPrecisionComboBox, settingskeys::kActivateHighPrecisionMode);
    m_binding->bindCheckBox(general.useNotificationCheckBox, settingskeys::kUseNotification);

    Ui::AppearancePreferencePane& appearance = *m_appearanceUi;
    m_binding->bindComboIndex(appearance.themePopupButton, settingskeys::kUserInterface,
                              transformer<QVFormatThemeTransformer>());
    m_binding->bindSlider(appearance.magnificationSlider, settingskeys::kMagnificationValue);
    m_binding->bindSlider(appearance.captureSlider, settingskeys::kCaptureValue, transformer<QVOddFloatTransformer>());
    m_binding->bindComboIndex(appearance.colorInfoComboBox, settingskeys::kColorInfo);
    // The same vector is reused for the display formats.
    names.clear();
    if (const auto list = repository.displayFormatList()) {
        for (const QVDisplayFormatDefinition& format : *list)
            names.push_back(format.name());
    }
    fillFormatNames(appearance.displayFormatComboBox, names);
    m_binding->bindComboIndex(appearance.displayFormatComboBox, settingskeys::kDisplayFormat,
                              transformer<QVDisplayFormatNameTransformer>());
    m_binding->bindCheckBox(appearance.switchLensInputControlsCheckBox, settingskeys::kSwitchLensInputControls);

    Ui::CodeStylePreferencePane& style = *m_codestyleUi;
    m_binding->bindCodeStyle(style.decimalUseFractionsCheckBox, Key::DecimalUseFractions);
    m_binding->bindCodeStyle(style.decimalPrefixLineEdit, Key::DecimalPrefix);
    m_binding->bindCodeStyle(style.decimalUsePrefixCheckBox, Key::DecimalUsePrefix);
    m_binding->bindCodeStyle(style.decimalSuffixLineEdit, Key::DecimalSuffix);
    m_binding->bindCodeStyle(style.decimalUseSuffixCheckBox, Key::DecimalUseSuffix);
    m_binding->bindCodeStyle(style.decimalRemoveLeadingZeroCheckBox, Key::DecimalRemoveLeadingZero);
    m_binding->bindCodeStyle(style.decimalRemoveTrailingZeroesCheckBox, Key::DecimalRemoveTrailingZeroes);
    m_binding->bindCodeStyle(style.decimalPrecisionSpinBox, Key::DecimalPrecision);
    m_binding->bindCodeStyle(style.decimalShortenOneAndZeroCheckBox, Key::DecimalShortenOneAndZero);
    m_binding->bindCodeStyle(style.decimalListSeparatorLineEdit, Key::DecimalListSeparator);
    m_binding->bindCodeStyle(style.intListSeparatorLineEdit, Key::IntListSeparator);
    m_binding->bindCodeStyle(style.hexPrefixLineEdit, Key::HexPrefix);
    m_binding->bindCodeStyle(style.hexUsePrefixCheckBox, Key::HexUsePrefix);
    m_binding->bindCodeStyle(style.hexUseUppercaseCheckBox, Key::HexUseUppercase);
    m_binding->bindCodeStyle(style.hexListSeparatorLineEdit, Key::HexListSeparator);
    m_binding->bindCodeStyle(style.cssUseUppercaseCheckBox, Key::CssUseUppercase);
    m_binding->bindCodeStyle(style.cssUseHexShorthandCheckBox, Key::CssUseHexShorthand);
    m_binding->bindCodeStyle(style.cssUseW3CNamesCheckBox, Key::CssUseW3CNames);
    m_binding->bindCodeStyle(style.whiteSpaceCsvCheckBox, Key::WhiteSpaceCsv);
    m_binding->bindCodeStyle(style.whiteSpaceKvcCheckBox, Key::WhiteSpaceKvc);
    // A prefix or suffix field is editable while it is in use.
    const auto enableWith = [](QAbstractButton* box, QWidget* field) {
        // The field takes the box's current state now and then follows each toggle.
        field->setEnabled(box->isChecked());
        connect(box, &QAbstractButton::toggled, field, &QWidget::setEnabled);
    };
    enableWith(style.decimalUsePrefixCheckBox, style.decimalPrefixLineEdit);
    enableWith(style.decimalUseSuffixCheckBox, style.decimalSuffixLineEdit);
    enableWith(style.hexUsePrefixCheckBox, style.hexPrefixLineEdit);

    // While a slider is dragged the host follows it at once; the binding stores the value only
    // when it commits.
    followWhileHeld(appearance.magnificationSlider, [this](int value) { m_host->setZoomFactor(value); });
    followWhileHeld(appearance.captureSlider, [this](int value) {
        // The position goes through the same odd-value transformer as the binding, so the preview
        // matches what will be stored.
        m_host->setCaptureValue(QVOddFloatTransformer().transformedValue(Value::real(value)).doubleValue());
    });

    // committed reports which control stored a value; only loupe-related controls trigger a
    // preview, and the theme combo takes its own branch.
    connect(m_binding, &DefaultsBinding::committed, this, [this](QObject* control) {
        if (control == m_appearanceUi->magnificationSlider)
            magnificationChanged();
        else if (control == m_appearanceUi->captureSlider)
            captureChanged();
        else if (control == m_appearanceUi->colorInfoComboBox || control == m_appearanceUi->themePopupButton)
            loupePreferenceChanged(control);
    });
}

void PreferencesWindowController::followWhileHeld(QSlider* slider, const std::function<void(int value)>& apply)
{
    // The value is stored when the slider is let go.
    const auto follow = [this, slider, apply] {
        // sliderPosition follows the handle during a drag even when value does not yet.
        apply(slider->sliderPosition());
        loupePreferenceChanged(nullptr);
    };
    connect(slider, &QSlider::sliderPressed, this, follow);
    connect(slider, &QSlider::sliderMoved, this, follow);
    // The preview stays for its time after the slider is let go.
    connect(slider, &QSlider::sliderReleased, this, [this] { loupePreferenceChanged(nullptr); });
}

bool PreferencesWindowController::loupeSliderHeld() const
{
    // hideLoupe uses this to keep the preview up while either slider is dragged.
    return m_appearanceUi->magnificationSlider->isSliderDown() || m_appearanceUi->captureSlider->isSliderDown();
}

void PreferencesWindowController::setupToolbar()
{
    // The window takes the pane's size: a pane is as tall as its controls at its width.
    for (QWidget* pane : {m_general.data(), m_appearance.data(), m_codestyle.data()}) {
        // Each pane keeps its width and takes the height its controls need at that width.
        const int height = pane->hasHeightForWidth() ? pane->heightForWidth(pane->width()) : pane->sizeHint().height();
        pane->resize(pane->width(), height);
    }
    // Registration order is toolbar order; General is the pane createToolbar shows first.
    addView(m_general, kGeneral);
    addView(m_appearance, kAppearance);
    addView(m_codestyle, kCodeStyle);
    setCrossFade(true);
}

void PreferencesWindowController::displayViewForIdentifier(const QString& identifier, bool animate)
{
    // The loupe is undocked before every pane switch, resize or fade.
    m_host->unDockWindow();
    NJPrefsWindowController::displayViewForIdentifier(identifier, animate);
}

void PreferencesWindowController::setupPreferences()
{
    m_host->setInPreferences(true);
    // Picking is ended, so it can't run while preferences are open.
    if (m_host->inPicking())
        m_host->endPicking();
    for (NJShortcutView* recorder : {shortcutPicker(), shortcutOverlay()}) {
        recorder->setEmptyCaption(kEmptyCaption);
        // Each lambda captures its own recorder, so each background reflects that recorder's
        // recording state.
        recorder->setOnDrawBackground([recorder](QPainter& painter, const QRectF& rect) {
            drawShortcutBackground(painter, rect, *recorder);
        });
        recorder->setOnDrawButtonBackground(&NJKey::drawKeyBackground);
    }
    // Sets the lens hint texts on every show, not only after the setting changes.
    lensControlsChanged();
}

void PreferencesWindowController::showWindow()
{
    // The style may have changed while the window was closed.
    m_formatProcessor->applyPreferences(m_defaults);
    m_formatProcessor->updateColorValuesWithColor(Color::sRGB(0.5, 0.5, 0.5, 1));
    updateExamples();
    NJPrefsWindowController::showWindow();
    // Runs after the base class shows the window, so isWindowVisible already holds when the
    // listeners first fire.
    addListeners();
    // The capture slider shows the range the loupe cannot reach from the start, not
    // only after the first change.
    updateCaptureSlider();
}

void PreferencesWindowController::addListeners()
{
    // Guarded by m_listening, so repeated shows never add a second observer.
    if (m_listening)
        return;
    // One observer covers every entry of the style: each entry is written through the
    // one key. Its first call, at once, is no change.
    m_codeStyleToken = m_defaults.observe(QVCodeStyle::kSettingsKey, [this](const std::string&, const Value& style) {
        // m_listening is set only after observe returns, so an immediate first call finds it false
        // and is skipped.
        if (m_listening)
            codeStyleChanged(style);
    });
    m_listening = true;
    // The lens's limits can change, so the capture slider's range is recomputed on each attribute
    // change.
    m_lensObserver = NotificationCenter::defaultCenter().addObserver(
        QVLensBase::kAttributesChangedNotification, [this](const NotificationCenter::Notification&) { updateCaptureSlider(); });
}

void PreferencesWindowController::removeListeners()
{
    // Both tokens are optional, so calling this twice is harmless; clearing m_listening lets
    // addListeners run again.
    if (m_codeStyleToken)
        m_defaults.removeObserver(*m_codeStyleToken);
    m_codeStyleToken.reset();
    if (m_lensObserver)
        NotificationCenter::defaultCenter().removeObserver(*m_lensObserver);
    m_lensObserver.reset();
    m_listening = false;
}

void PreferencesWindowController::codeStyleChanged(const Value& style)
{
    // Ignored while hidden; showWindow applies the preferences again on the next show.
    if (!isWindowVisible())
        return;
    m_defaults.synchronize();
    m_formatProcessor->applyCodeStyle(style);
    updateExamples();
}

void PreferencesWindowController::updateExamples()
{
    const auto render = [this](QLabel* field, const Color& color, const char* text) {
        m_formatProcessor->updateColorValuesWithColor(color);
        // A format that fails to render leaves its label empty.
        field->setText(QString::fromStdString(m_formatProcessor->renderFormat(text).value_or(std::string())));
    };
    // Channels 2/3, 0 and 1 give 170, 0 and 255, that is AA, 00 and FF: each hex pair repeats, so
    // a shorthand option has something to shorten.
    const Color purple = Color::sRGB(2.0 / 3.0, 0, 1, 1);
    render(m_codestyleUi->hexExample, purple, kHexExample);
    render(m_codestyleUi->cssExample, purple, kCssExample);
    // A red of 0.25 has a leading zero for the leading-zero option to act on.
    render(m_codestyleUi->floatExample, Color::sRGB(0.25, 0, 1, 1), kFloatExample);
    render(m_codestyleUi->whiteSpaceExample, Color::sRGB(0.25, 0.45, 1, 1), kWhiteSpaceExample);
}

void PreferencesWindowController::lensControlsChanged()
{
    const bool switched = SettingsStore(m_defaults).flag(settingskeys::kSwitchLensInputControls);
    // The two hints swap with the flag: whichever of pinch or scroll is switched names Alt for the
    // other slider.
    m_appearanceUi->magnificationInfoText->setText(switched ? kOptionPinchInfo : kOptionScrollInfo);
    m_appearanceUi->captureAreaInfoText->setText(switched ? kOptionScrollInfo : kOptionPinchInfo);
}

void PreferencesWindowController::afterPickChanged()
{
    const bool open = SettingsStore(m_defaults).flag(settingskeys::kOpenFormatsAfterPick);
    // The hint names what Alt+Click does: the opposite of the chosen default.
    m_generalUi->afterPickInfo->setText(open ? kCopiesDirectlyInfo : kOpensOverlayInfo);
}

void PreferencesWindowController::recentMenuItemChanged()
{
    const long long items = SettingsStore(m_defaults).integer(settingskeys::kRecentMenuItems).value_or(0);
    // Example: 0, or a missing value, shows the history hint; 1 or more shows the favorites hint.
    m_generalUi->recentMenuItemInfo->setText(items >= 1 ? kFavoritesInfo : kHistoryInfo);
}

void PreferencesWindowController::launchAtLoginChanged()
{
    QAbstractButton* box = m_generalUi->launchAtLogin;
    // The host is asked to change only when the box and the actual state disagree.
    if (box->isChecked() != m_host->isAppLoginItem()) {
        if (box->isChecked())
            m_host->addAppAsLoginItem();
        else
            m_host->deleteAppFromLoginItem();
    }
    // A change the system refused shows as refused.
    box->setChecked(m_host->isAppLoginItem());
}

void PreferencesWindowController::magnificationChanged()
{
    // A missing value passes 0 to the host.
    m_host->setZoomFactor(SettingsStore(m_defaults).real(settingskeys::kMagnificationValue).value_or(0));
    loupePreferenceChanged(nullptr);
}

void PreferencesWindowController::captureChanged()
{
    m_host->setCaptureValue(SettingsStore(m_defaults).real(settingskeys::kCaptureValue).value_or(0));
    loupePreferenceChanged(nullptr);
}

void PreferencesWindowController::loupePreferenceChanged(QObject* sender)
{
    if (!isWindowVisible())
        return;
    // A theme change restyles the host and redocks later instead of previewing now.
    if (sender && sender == m_appearanceUi->themePopupButton) {
        m_host->initializeAppearance();
        updateCaptureSlider();
        redockAfterRestyle();
        return;
    }
    // A loupe not docked anywhere starts at zero alpha, so the check below fades it in from
    // invisible.
    if (!m_host->loupeParentWindow())
        m_host->setLoupeAlpha(0);
    const std::optional<long long> colorInfo = SettingsStore(m_defaults).integer(settingskeys::kColorInfo);
    m_host->dockToWindow(window());
    // Fades in when invisible or while a fade-out marked by the flag is under way; clearing the
    // flag lets that fade-out be overridden.
    if (m_host->loupeAlpha() == 0 || m_loupeHidding) {
        m_loupeHidding = false;
        m_host->animateLoupeAlpha(1.0, kFadeInDuration, nullptr);
    }
    updateCaptureSlider();
    // Without a stored colour-info value, peek mode is left as it was.
    if (colorInfo) {
        m_host->setColorInfo(*colorInfo);
        m_host->setPeekModeActive(true);
    }
    Scheduler& scheduler = Scheduler::current();
    // hideLoupe returns early while the last change is within kHideAfter, so a run of changes
    // keeps the loupe up.
    m_lastChange = scheduler.now();
    QPointer<PreferencesWindowController> self(this);
    scheduler.schedule(kHideDelay, [self] {
        if (self)
            self->hideLoupe();
    });
}

void PreferencesWindowController::redockAfterRestyle()
{
    m_host->unDockWindow();
    // Deleting a pending AfterRepaint cancels its block, so only the latest theme change redocks.
    delete m_restyle;
    QPointer<PreferencesWindowController> self(this);
    // Waits for the window's next repaint in the new theme, then kRestyleSettle more, and redocks
    // only if the appearance pane still shows.
    m_restyle = new AfterRepaint(window(), [self] {
        Scheduler::current().schedule(kRestyleSettle, [self] {
            if (self && self->currentViewIdentifier() == QLatin1String(kAppearance))
                self->loupePreferenceChanged(nullptr);
        });
    });
}

void PreferencesWindowController::hideLoupe()
{
    Scheduler& scheduler = Scheduler::current();
    // Nothing is hidden if the loupe is docked elsewhere, if a change came within kHideAfter, or
    // while a slider is held.
    if (m_host->loupeParentWindow() != window() || scheduler.now() - m_lastChange <= kHideAfter || loupeSliderHeld())
        return;
    // Resetting the time keeps another scheduled call from starting a second fade-out.
    m_lastChange = scheduler.now();
    // The raw host pointer is captured for the fade's completion; m_host owns the host.
    PreferencesHost* host = m_host.get();
    m_host->animateLoupeAlpha(0, kFadeOutDuration, [host] { host->unDockWindow(); });
    m_loupeHidding = true;
}

void PreferencesWindowController::updateCaptureSlider()
{
    const double zoom = m_host->zoomFactor();
    // Without a loupe there is no limit to show.
    if (zoom <= 0 || m_host->maxDiameterValue() <= 0)
        return;
    // most is the largest capture the loupe can cover at this zoom.
    const double most = m_host->maxDiameterValue() / zoom;
    // The slider ends at the largest capture: the largest odd value, as captures are
    // stored odd, so that its end stores nothing past the limit.
    WNJSliderCell* slider = captureSlider();
    // Signals are blocked while the range and value are set, so nothing connected to the slider
    // reacts to them.
    const QSignalBlocker blocker(slider);
    // Example: diameter 200 at zoom 8 gives most 25; floor(24 / 2) is 12, so end is 25. With most
    // 24, floor(11.5) is 11 and end is 23. The slider's minimum is a lower bound.
    const int end = std::max(slider->minimum(), 2 * static_cast<int>(std::floor((most - 1) / 2)) + 1);
    slider->setMaximum(end);
    // The stored capture is clamped to the new end, so the handle never sits past it.
    slider->setValue(static_cast<int>(std::min(m_host->captureValue(), static_cast<double>(end))));
}

void PreferencesWindowController::close()
{
    window()->close();
}

bool PreferencesWindowController::isShortcutRecording() const
{
    return shortcutPicker()->isRecording() || shortcutOverlay()->isRecording();
}

void PreferencesWindowController::cancelShortcutRecording()
{
    for (NJShortcutView* recorder : {shortcutPicker(), shortcutOverlay()}) {
        if (recorder->isRecording())
            recorder->resetPressed();
    }
}

void PreferencesWindowController::focusShortcutPicker()
{
    // The window is made key first, so the recorder can take keyboard input.
    NJApplication::makeKeyWindow(window());
    shortcutPicker()->setFocus();
}

void PreferencesWindowController::focusShortcutOverlay()
{
    NJApplication::makeKeyWindow(window());
    shortcutOverlay()->setFocus();
}

void PreferencesWindowController::windowWillClose()
{
    // A pending edit is stored before defaults are synchronized and the loupe is reset.
    m_binding->commitEditing();
    m_defaults.synchronize();
    m_host->setInPreferences(false);
    m_host->unDockWindow();
    // The loupe is left fully visible for use outside the window.
    m_host->setLoupeAlpha(1.0);
    removeListeners();
}

void PreferencesWindowController::windowWillMove()
{
    // A docked loupe is released when the window moves; the next loupe-related change docks it
    // again.
    m_host->unDockWindow();
}

void PreferencesWindowController::windowDidResignKey()
{
    // A pending edit is stored as soon as the window loses key status.
    m_binding->commitEditing();
}

void PreferencesWindowController::drawShortcutBackground(QPainter& painter, const QRectF& rect,
                                                         const NJShortcutView& recorder)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(rect, 3, 3);
    painter.setClipPath(rounded);
    const ShortcutColors colors = ShortcutColors::forPalette(recorder.palette());
    painter.fillPath(rounded, recorder.isRecording() ? colors.recordingGround : colors.ground);
    // Inner shadow: the area outside the rounded rectangle, moved by the shadow offset
    // (downwards here, where y grows down) and softened over the blur radius.
    const double blur = 1.5;
    const QPointF offset(0.1, 1.1);
    QPainterPath outside;
    // OddEvenFill turns the outer rectangle plus the rounded shape into a ring: everything outside
    // the rounded shape.
    outside.setFillRule(Qt::OddEvenFill);
    // The outer rectangle reaches 2 * 1.5 + 2 = 5 pixels past each side, so after widening and
    // shifting it still covers all of the clipped area outside the rounded edge.
    outside.addRect(rect.adjusted(-2 * blur - 2, -2 * blur - 2, 2 * blur + 2, 2 * blur + 2));
    outside.addRoundedRect(rect, 3, 3);
    // Three passes with spreads 1.5, 1.0 and 0.5, each at alpha 0.35: strips nearer the edge are
    // covered by more passes, so the shadow darkens toward the edge.
    for (int step = 3; step >= 1; --step) {
        const double spread = blur * step / 3.0;
        QPainterPathStroker stroker;
        stroker.setWidth(2 * spread);
        const QPainterPath soft = stroker.createStroke(outside).united(outside).translated(offset);
        QColor shadow = colors.innerShadow;
        shadow.setAlphaF(0.35f);
        painter.fillPath(soft, shadow);
    }
    // Clipping is turned off so the outline's full one-pixel stroke shows, including the half
    // outside the shape.
    painter.setClipping(false);
    painter.setPen(QPen(colors.outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded);
    painter.restore();
}
