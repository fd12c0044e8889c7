/*
 * Builds the welcome tour from a designer form inside a WelcomeTourWindow, runs its five steps as
 * slides of a slider view, and binds the tour's controls to user defaults in both directions, with
 * a guard flag that keeps each side from echoing the other. The movie on the third step is created
 * only when that step first shows, and a scheduled timeout turns a player that never answers into
 * a failure that shows a still picture instead. Closing the window runs windowWillClose, which
 * unbinds the shortcut recorders, records that the welcome was seen, drops the observers and the
 * movie, and calls the owner's close handler last. The destructor defers the window's deletion
 * and, once it is destroyed, clears the pixmap cache and trims the heap.
 */
#include "windows/WelcomeWindowController.h"

#include "windows/MovieModule.h"
#include "windows/WelcomeTourWindow.h"

#include "ui_Welcome.h"

#include "app/picking/AppHotKeys.h"
#include "app/settings/SettingsKey.h"
#include "foundation/Bundle.h"
#include "uikit/application/NJApplication.h"
#include "uikit/shortcuts/NJShortcutView.h"
#include "uikit/application/NamedImage.h"
#include "uikit/views/ViewAdditions.h"
#include "uikit/views/WNJBackgroundView.h"
#include "uikit/views/WNJBasicView.h"
#include "uikit/slideshow/WNJSliderDotsControl.h"
#include "uikit/slideshow/WNJSliderView.h"

#include <QApplication>
#include <QFontInfo>
#include <QLayout>
#include <QPixmapCache>

#include <malloc.h>

namespace {

// The appearance name set as a property on the slider, on each step and on every widget below
// them.
const QString kAqua = QString::fromLatin1(NJApplication::kAppearanceNameAqua);

// Dark text on white, whatever the application's theme.
QPalette lightPalette()
{
    // Starts from the style's standard palette when a style exists; only the window, base and
    // three text roles are overridden, so roles such as Link keep their standard values, which is
    // why the shortcut link's colour is read from here.
    QPalette palette = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    return palette;
}

// What the tour's pictures and pages left behind goes back to the system: the pixmaps
// its widgets drew would otherwise stay cached, and the freed heap stay mapped.
void releaseTourMemory()
{
    QPixmapCache::clear();
    // A pad of 0 keeps no extra free space at the top of the heap.
    malloc_trim(0);
}

QString movieFile()
{
    // An empty string when the resource is not found; it is passed to the player as it is.
    const auto path = Bundle::main().pathForResource(WelcomeWindowController::kMovieName,
                                                     WelcomeWindowController::kMovieType);
    return path ? QString::fromStdString(path->string()) : QString();
}

} // namespace

// Indexed by a step's position in m_stepViews, so the order must match step1 to step5.
const QStringList WelcomeWindowController::kStepCaptions {
    QStringLiteral("Welcome"), QStringLiteral("Workflow"), QStringLiteral("Hi-Precision Mode"),
    QStringLiteral("Theme"), QStringLiteral("Shortcuts"),
};

// The pages are fitted before the window takes the content's size, and awakeFromNib runs last
// because it wires the slider callbacks and calls slideDidChanged, which needs the window and the
// form in place.
WelcomeWindowController::WelcomeWindowController(UserDefaults& defaults, std::function<void()> onClose,
                                                 MovieFactory movieFactory)
    : m_defaults(defaults)
    , m_onClose(std::move(onClose))
    , m_movieFactory(std::move(movieFactory))
    , m_ui(std::make_unique<Ui::Welcome>())
    , m_window(new WelcomeTourWindow)
{
    auto* content = new WNJBasicView;
    m_ui->setupUi(content);
    for (QWidget* title : {m_ui->welcomeTitle, m_ui->workflowTitle, m_ui->hiPrecisionTitle, m_ui->themeTitle,
                           m_ui->shortcutsTitle})
        viewadditions::setTitleFont(title, kTitlePixelSize);
    // The pictures' frames are drawn for 96 dpi: they grow with the text.
    for (QWidget* picture : QList<QWidget*> {m_ui->movieHiPrecision, m_ui->imageTheme})
        picture->setMinimumSize(picture->minimumSize() * viewadditions::textScale(content));
    content->setCanMoveWithMouseDown(true);
    // Given to the window so restyle can hand the caption the held palette.
    m_window->setWindowCaption(m_ui->windowCaption);
    fitPages(content);
    m_window->resize(content->size());
    m_window->setContentView(content);
    // Capturing this holds because the destructor clears this handler before the window's deferred
    // deletion.
    m_window->setOnWillClose([this] { windowWillClose(); });
    awakeFromNib();
}

WelcomeWindowController::~WelcomeWindowController()
{
    // Removed here as well for a window that never closed; windowWillClose empties the list, so
    // nothing is removed twice.
    for (UserDefaults::Token token : m_observers)
        m_defaults.removeObserver(token);
    // Cancels a pending movie timeout, whose callback uses this controller.
    releaseMovie();
    if (!m_window)
        return;
    // The slider callbacks capture this; cleared so a slide change before the deferred deletion
    // cannot reach a destroyed controller.
    containerView()->setOnSlideWillChange({});
    containerView()->setOnSlideDidChange({});
    m_window->setOnWillClose({});
    // With its handler cleared, hiding does not run windowWillClose, so the defaults are not
    // written from the destructor.
    m_window->hide();
    // The cache is cleared only after the window and its widgets are gone, so their pixmaps can
    // actually be freed.
    QObject::connect(m_window, &QObject::destroyed, releaseTourMemory);
    // The window may be inside one of its own handlers.
    m_window->deleteLater();
}

void WelcomeWindowController::fitPages(QWidget* content)
{
    // Larger fonts need more room than the pages were laid out for: the slide area
    // takes what the largest page needs, and the window grows around it.
    const QList<QWidget*> pages {m_ui->step1, m_ui->step2, m_ui->step3, m_ui->step4, m_ui->step5};
    WNJSliderView* slider = containerView();
    // The page dots sit over the pages' bottom edge: each page keeps its controls a
    // line's spacing above them.
    for (WNJBackgroundView* background : pageBackgrounds()) {
        QLayout* layout = background->layout();
        QMargins margins = layout->contentsMargins();
        // For example, a bottom margin of 10 with dots reserving 24 and a scaled spacing of 9
        // becomes 33; a larger existing margin is kept.
        margins.setBottom(std::max(margins.bottom(), slider->dotsControl()->reservedHeight()
                                                         + viewadditions::scaledPixelSize(layout->spacing(), content)));
        layout->setContentsMargins(margins);
    }
    // Activated so the size hints measured below already include the new margins.
    content->layout()->activate();
    int width = slider->width();
    for (const QWidget* page : pages)
        width = std::max(width, page->minimumSizeHint().width());
    int height = slider->height();
    for (const QWidget* page : pages)
        height = std::max(height, page->layout()->totalHeightForWidth(width));
    slider->setMinimumSize(width, height);
    // expandedTo only grows the content, never shrinks it below its current size.
    content->resize(content->size().expandedTo(content->minimumSizeHint()));
}

void WelcomeWindowController::awakeFromNib()
{
    // The window moves by dragging its background.
    for (WNJBackgroundView* background : pageBackgrounds())
        background->setCanMoveWithMouseDown(true);
    if (!WNJShadowWindow::isFullSizeContentAvailable())
        m_window->addShadowWnd();

    WNJSliderView* slider = containerView();
    slider->setOnSlideWillChange([this](QWidget* current, QWidget* next) { slideWillChange(current, next); });
    slider->setOnSlideDidChange([this](QWidget* displayed) { slideDidChanged(displayed); });

    // Kept in step order for the caption lookup in slideDidChanged.
    m_stepViews = {m_ui->step1, m_ui->step2, m_ui->step3, m_ui->step4, m_ui->step5};
    for (QWidget* step : m_stepViews)
        assignBackgroundInView(step);
    slider->setProperty(viewadditions::kAppearanceProperty, kAqua);
    // A fixed light palette, independent of the application's theme.
    slider->setPalette(lightPalette());
    for (QWidget* step : m_stepViews) {
        step->setProperty(viewadditions::kAppearanceProperty, kAqua);
        slider->addSlide(step);
    }
    for (WNJBackgroundView* background : pageBackgrounds()) {
        background->setBackgroundColor(QColor(Qt::white));
        background->setDrawsBackgroundColor(true);
        assignBackgroundInView(background);
    }

    for (NJShortcutView* recorder : {shortcutPicker(), shortcutOverlay()}) {
        // Return is left to the tour window, which clicks its default button.
        recorder->setIgnoresEnter(true);
        recorder->setEmptyCaption(QString::fromLatin1(kEmptyRecorderCaption));
    }
    // Bound to the shortcut keys until windowWillClose unbinds them with an empty key.
    shortcutPicker()->setAssociatedUserDefaultsKey(QString::fromLatin1(settingskeys::kPickColorShortCut.name),
                                                   m_defaults);
    shortcutOverlay()->setAssociatedUserDefaultsKey(
        QString::fromLatin1(settingskeys::kColorsAndFormatsShortCut.name), m_defaults);

    NJApplication* app = NJApplication::sharedApplication();
    // The text names the system's theme; a missing application counts as light.
    const bool dark = app && app->systemThemeIsDark();
    themeText()->setText(QString::fromUtf8(kThemeFormat).arg(dark ? QStringLiteral("Dark") : QStringLiteral("Light")));

    // The still is built now, although the player is created only on the movie's step.
    setUpMovieStill();

    QLabel* link = linkToShortcuts();
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);
    checkboxUsageStatistics()->setVisible(true);
    const QString page = QString::fromLatin1(kShortcutsPage);
    // Qt colours a link as the theme does when the text is set: on the white page it
    // keeps the light theme's colour.
    const QString linkColor = lightPalette().color(QPalette::Link).name();
    // Wrapped in a span carrying the link's font family and pixel size.
    link->setText(stringFromHTML(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                                     .arg(page, linkColor, QString::fromLatin1(kShortcutsLinkLabel)),
                                 link->font()));
    link->setToolTip(page);

    // The window is the connections' context, so they end when the window is destroyed.
    QObject::connect(buttonPrevious(), &QPushButton::clicked, m_window, [this] { buttonPreviousPressed(); });
    QObject::connect(buttonNext(), &QPushButton::clicked, m_window, [this] { buttonNextPressed(); });
    m_window->setDefaultButton(buttonNext());
    QObject::connect(buttonClose(), &QPushButton::clicked, m_window, [this] { buttonClosedPressed(); });
    bindControls();

    // Sets the theme picture from the stored setting, then the buttons and caption for the first
    // step as if it had just been shown.
    themeChanged();
    slideDidChanged(m_ui->step1);
}

void WelcomeWindowController::setUpMovieStill()
{
    // Stands in for the movie when it cannot play: its first frame.
    m_movieStill = new QLabel(m_ui->movieHiPrecision);
    m_movieStill->setObjectName(QStringLiteral("movieStill"));
    m_movieStill->setAlignment(Qt::AlignCenter);
    m_movieStill->setPixmap(namedImage(QString::fromLatin1(kMovieName))
                                .scaled(m_ui->movieHiPrecision->minimumSize(), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation));
    m_movieStill->hide();
    m_ui->movieLayout->addWidget(m_movieStill);
}

void WelcomeWindowController::setUpMovie()
{
    // An injected factory takes precedence; otherwise a player for the bundled file, whose path
    // may be empty.
    m_player = m_movieFactory ? m_movieFactory() : MovieModule::makePlayer(movieFile());
    // Placed ahead of the still in the movie's layout.
    if (QWidget* view = m_player->videoView())
        m_ui->movieLayout->insertWidget(0, view);
    m_player->setOnReachedEnd([this] { playerItemDidReachEnd(); });
    m_player->setOnStatusChange([this](MoviePlayer::Status status) { playerStatusChanged(status); });
    // A player that already knows its status is handled at once and needs no timeout.
    if (m_player->status() != MoviePlayer::Status::Unknown) {
        playerStatusChanged(m_player->status());
        return;
    }
    // If the player still has no status after kMovieAnswerTimeout, it counts as failed: the still
    // shows and Next is enabled. The token is reset first so releaseMovie never cancels a timer
    // that has fired.
    m_movieTimeout = Scheduler::current().schedule(kMovieAnswerTimeout, [this] {
        m_movieTimeout.reset();
        if (m_player->status() == MoviePlayer::Status::Unknown)
            playerStatusChanged(MoviePlayer::Status::Failed);
    });
}

void WelcomeWindowController::releaseMovie()
{
    // Cancelled before the player goes, since the timeout's callback reads m_player.
    if (m_movieTimeout)
        Scheduler::current().cancel(*m_movieTimeout);
    m_movieTimeout.reset();
    m_player.reset();
}

void WelcomeWindowController::bindControls()
{
    // While a block runs, the flag makes every other guarded block return early, breaking the loop
    // control to defaults to observer to control.
    const auto guarded = [this](const std::function<void()>& block) {
        if (m_updatingControls)
            return;
        m_updatingControls = true;
        block();
        m_updatingControls = false;
    };
    const std::string precisionKey = settingskeys::kActivateHighPrecisionMode.name;
    const std::string trackingKey = settingskeys::kDisableUsageTracking.name;
    const std::string themeKey = settingskeys::kUserInterface.name;
    // The keys are captured by value because the callbacks outlive this function.
    m_observers.push_back(m_defaults.observe(precisionKey, [this, guarded, precisionKey](const std::string&, const Value&) {
        // The stored integer is the combo index directly: 0 selects the first item.
        guarded([&] { hiPrecisionMode()->setCurrentIndex(int(m_defaults.integerForKey(precisionKey))); });
    }));
    m_observers.push_back(m_defaults.observe(trackingKey, [this, guarded, trackingKey](const std::string&, const Value&) {
        // The checkbox shows the inverse of the disable-tracking key: true leaves it unchecked.
        guarded([&] { checkboxUsageStatistics()->setChecked(!m_defaults.boolForKey(trackingKey)); });
    }));
    m_observers.push_back(m_defaults.observe(themeKey, [this, guarded, themeKey](const std::string&, const Value&) {
        // The comparison becomes the index: dark gives 1, any other value 0.
        guarded([&] { m_ui->themeChoice->setCurrentIndex(m_defaults.stringForKey(themeKey) == userinterface::kDark); });
        // Outside the guard, so the theme picture follows a change made through the combo as well.
        themeChanged();
    }));
    QObject::connect(hiPrecisionMode(), &QComboBox::currentIndexChanged, m_window, [this, guarded, precisionKey](int index) {
        guarded([&] { m_defaults.setObject(precisionKey, Value::integer(index)); });
    });
    QObject::connect(checkboxUsageStatistics(), &QCheckBox::toggled, m_window, [this, guarded, trackingKey](bool on) {
        guarded([&] { m_defaults.setObject(trackingKey, Value::boolean(!on)); });
    });
    QObject::connect(m_ui->themeChoice, &QComboBox::currentIndexChanged, m_window, [this, guarded, themeKey](int index) {
        guarded([&] {
            // Index 1 stores dark and any other index light, matching the observer's mapping.
            m_defaults.setObject(themeKey, Value(std::string_view(index == 1 ? userinterface::kDark : userinterface::kLight)));
            // The application took the theme as the setting changed.
            m_window->restyle();
        });
    });
}

void WelcomeWindowController::show()
{
    viewadditions::centerOnPrimaryScreen(m_window);
    // The keys start on the way forward: Space on Close would end the tour unasked.
    if (!m_window->isVisible())
        buttonNext()->setFocus(Qt::OtherFocusReason);
    m_window->show();
}

void WelcomeWindowController::activate()
{
    m_window->raise();
    NJApplication::makeKeyWindow(m_window);
}

void WelcomeWindowController::close()
{
    if (m_window)
        m_window->close();
}

bool WelcomeWindowController::isShortcutRecording() const
{
    return shortcutPicker()->isRecording() || shortcutOverlay()->isRecording();
}

bool WelcomeWindowController::cancelShortcutRecording()
{
    // Reports whether either recorder was recording before the reset.
    const bool recording = isShortcutRecording();
    for (NJShortcutView* recorder : {shortcutPicker(), shortcutOverlay()}) {
        if (recorder->isRecording())
            recorder->resetPressed();
    }
    return recording;
}

void WelcomeWindowController::focusShortcut(const std::string& name)
{
    // Any name other than the overlay's focuses the picker.
    if (name == AppHotKeys::kOverlayShortcutName)
        focusShortcutOverlay();
    else
        focusShortcutPicker();
}

void WelcomeWindowController::focusShortcutPicker()
{
    shortcutPicker()->setFocus(Qt::OtherFocusReason);
}

void WelcomeWindowController::focusShortcutOverlay()
{
    shortcutOverlay()->setFocus(Qt::OtherFocusReason);
}

void WelcomeWindowController::buttonPreviousPressed()
{
    if (containerView()->indexOfDisplayedSlide() != 0)
        containerView()->displayPreviousSlide();
}

void WelcomeWindowController::buttonNextPressed()
{
    // On the last step Next acts as Finish and closes the tour.
    if (containerView()->isLastSlide())
        buttonClosedPressed();
    else
        containerView()->displayNextSlide();
}

void WelcomeWindowController::buttonClosedPressed()
{
    // Closing the window reaches windowWillClose through its close handler.
    close();
}

void WelcomeWindowController::slideDidChanged(QWidget* displayed)
{
    if (displayed == step3()) {
        // The multimedia stack is loaded only for a tour that reaches its movie.
        if (!m_player)
            setUpMovie();
        // The movie restarts from the beginning on each arrival at its step.
        m_player->seekToStart();
        m_player->play();
    }
    // The tour waits on the movie's step until the movie can play or has failed.
    buttonNext()->setEnabled(displayed != step3() || m_player->status() != MoviePlayer::Status::Unknown);
    buttonNext()->setText(QString::fromLatin1(containerView()->isLastSlide() ? kFinishTitle : kNextTitle));
    // Close shows only on the first step, Previous on every other.
    buttonClose()->setVisible(displayed == m_ui->step1);
    buttonPrevious()->setVisible(displayed != m_ui->step1);
    // For example, step4 gives index 3 and the caption built from "Theme"; a widget not among the
    // steps gives 5 and leaves the caption as it was.
    const auto index = std::find(m_stepViews.begin(), m_stepViews.end(), displayed) - m_stepViews.begin();
    if (index < kStepCaptions.size()) {
        const QString caption = QString::fromUtf8(kCaptionFormat).arg(kStepCaptions[index]);
        m_ui->windowCaption->setText(caption);
        m_window->setWindowTitle(caption);
    }
}

void WelcomeWindowController::slideWillChange(QWidget*, QWidget* next)
{
    // Rewound and paused on leaving the movie's step; a player with an error is left alone.
    if (next != step3() && m_player && m_player->isPlaying() && !m_player->hasError()) {
        m_player->seekToStart();
        m_player->pause();
    }
}

void WelcomeWindowController::playerItemDidReachEnd()
{
    // The movie loops only while its step is displayed.
    if (containerView()->displayedSlide() == step3()) {
        m_player->seekToStart();
        m_player->play();
    }
}

void WelcomeWindowController::playerStatusChanged(MoviePlayer::Status status)
{
    // Unknown means still waiting and changes nothing.
    if (status == MoviePlayer::Status::Unknown)
        return;
    // Any definite answer makes the timeout unnecessary.
    if (m_movieTimeout) {
        Scheduler::current().cancel(*m_movieTimeout);
        m_movieTimeout.reset();
    }
    if (status == MoviePlayer::Status::Failed) {
        if (QWidget* view = m_player->videoView())
            view->hide();
        m_movieStill->show();
    }
    // Whether the movie is ready or has failed, the tour can go on.
    buttonNext()->setEnabled(true);
}

void WelcomeWindowController::themeChanged()
{
    // The picture follows the user's setting, unlike the theme text, which names the system's
    // theme.
    const bool dark = m_defaults.stringForKey(settingskeys::kUserInterface.name) == userinterface::kDark;
    imageTheme()->setPixmap(scaledNamedImage(QString::fromLatin1(dark ? kDarkThemeImage : kLightThemeImage), imageTheme()));
}

QString WelcomeWindowController::stringFromHTML(const QString& html, const std::optional<QFont>& font)
{
    const QFont used = font ? *font : QApplication::font();
    // The size the font's text is drawn at: larger font settings make a point more than
    // one pixel.
    const int size = QFontInfo(used).pixelSize();
    return QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px;\">%3</span>")
        .arg(used.family())
        .arg(size)
        .arg(html);
}

void WelcomeWindowController::assignBackgroundInView(QWidget* view)
{
    // Depth first: every label below the view is forced to black text on white, whatever the
    // theme.
    view->setProperty(viewadditions::kAppearanceProperty, kAqua);
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        assignBackgroundInView(child);
        if (auto* text = qobject_cast<QLabel*>(child)) {
            QPalette palette = text->palette();
            palette.setColor(QPalette::WindowText, Qt::black);
            palette.setColor(QPalette::Window, Qt::white);
            text->setPalette(palette);
        }
    }
}

void WelcomeWindowController::windowWillClose()
{
    // An empty key unbinds each recorder from its setting before the window goes.
    shortcutPicker()->setAssociatedUserDefaultsKey(QString(), m_defaults);
    shortcutOverlay()->setAssociatedUserDefaultsKey(QString(), m_defaults);
    // The welcome is marked as seen, and synchronize writes the defaults at once.
    m_defaults.setObject(settingskeys::kShowWelcomeMessage.name, Value::boolean(false));
    m_defaults.synchronize();
    // Exchanged so the destructor finds no tokens left to remove.
    for (UserDefaults::Token token : std::exchange(m_observers, {}))
        m_defaults.removeObserver(token);
    releaseMovie();
    // Last: the owner may end this controller.
    if (auto onClose = std::exchange(m_onClose, {}))
        onClose();
}

std::array<WNJBackgroundView*, 5> WelcomeWindowController::pageBackgrounds() const
{
    // In step order, step1 to step5.
    return {m_ui->bkViewStep1, m_ui->bkViewStep2, m_ui->bkViewStep3, m_ui->bkViewStep4, m_ui->bkViewStep5};
}

QWidget* WelcomeWindowController::step3() const
{
    return m_ui->step3;
}

WNJSliderView* WelcomeWindowController::containerView() const
{
    return m_ui->containerView;
}

QPushButton* WelcomeWindowController::buttonPrevious() const
{
    return m_ui->buttonPrevious;
}

QPushButton* WelcomeWindowController::buttonNext() const
{
    return m_ui->buttonNext;
}

QPushButton* WelcomeWindowController::buttonClose() const
{
    return m_ui->buttonClose;
}

QLabel* WelcomeWindowController::themeText() const
{
    return m_ui->themeText;
}

QLabel* WelcomeWindowController::imageTheme() const
{
    return m_ui->imageTheme;
}

QLabel* WelcomeWindowController::linkToShortcuts() const
{
    return m_ui->linkToShortcuts;
}

QWidget* WelcomeWindowController::movieHiPrecision() const
{
    return m_ui->movieHiPrecision;
}

QComboBox* WelcomeWindowController::hiPrecisionMode() const
{
    return m_ui->hiPrecisionMode;
}

QCheckBox* WelcomeWindowController::checkboxUsageStatistics() const
{
    return m_ui->checkboxUsageStatistics;
}

NJShortcutView* WelcomeWindowController::shortcutPicker() const
{
    // Bound in awakeFromNib to the pick-colour shortcut key, like shortcutOverlay to the
    // colours-and-formats key.
    return m_ui->shortcutPicker;
}

NJShortcutView* WelcomeWindowController::shortcutOverlay() const
{
    return m_ui->shortcutOverlay;
}
