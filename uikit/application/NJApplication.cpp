/*
 * A QApplication that owns the platform services and routes system events into the program:
 * screen, compositor and theme changes become delegate calls, palette updates or
 * NotificationCenter posts, and key events on windows become modifier-flag notifications.
 * Construction wires the screen and compositor signals, and initialization() is the second step,
 * applying the theme palette and installing the theme handler. Two event taps, one for modifier
 * flags and one for gestures, are created on first use and forward to the delegate or its zoom
 * view. The rest answers queries through the platform: cursor hiding at application and system
 * level, screen lookups under two edge rules, a time-limited window list cache, login items and
 * key synthesis.
 */
#include "uikit/application/NJApplication.h"

#include "uikit/application/ApplicationPalette.h"
#include "uikit/application/ApplicationStyle.h"
#include "uikit/shortcuts/HotKeyRegistry.h"
#include "uikit/application/NJApplicationDelegate.h"
#include "uikit/application/NJGestureResponder.h"
#include "uikit/application/UserInterfaceSetting.h"

#include "foundation/CommandLineState.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"
#include "platform/ActiveApplication.h"
#include "platform/Compositor.h"
#include "platform/Cursor.h"
#include "platform/EventTap.h"
#include "platform/EventTaps.h"
#include "platform/InputSynthesizer.h"
#include "platform/LoginItems.h"
#include "platform/ModifierFlags.h"
#include "platform/Screens.h"
#include "platform/SystemInfo.h"
#include "platform/ThemePreference.h"
#include "platform/WindowInput.h"
#include "platform/WindowList.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// A failure of either login item call is only logged; the caller gets no result.
constexpr const char* kSetLoginItemFailed = "Warning: Setting login item failed";
constexpr const char* kRemoveLoginItemFailed = "Warning: Remove login item failed";
constexpr long kVisualEffectMajorVersion = 10;
constexpr long kVisualEffectMinorVersion = 10;
constexpr int kMaxCursorPasses = 10;
constexpr double kWindowListLifetime = 1.0;
constexpr int kVirtualKeyV = 9;

// The keys whose press or release changes the modifier state; apart from the Menu key, notify
// reports only these.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// Half-open test where the left and top edges count and the right and bottom edges don't.
bool pointInRect(const QPointF& point, const QRectF& rect)
{
    return point.x() >= rect.left() && point.x() < rect.x() + rect.width() && point.y() >= rect.y()
        && point.y() < rect.y() + rect.height();
}

// The mouse test of an unflipped view: the bottom edge is out, the top edge in.
bool mouseInRect(const QPointF& point, const QRectF& rect)
{
    return point.x() >= rect.left() && point.x() < rect.x() + rect.width() && point.y() > rect.y()
        && point.y() <= rect.y() + rect.height();
}

// The first screen in the platform's order whose frame passes the test wins, so overlapping frames
// resolve to the earlier one.
template <class Test>
std::optional<ScreenInfo> firstScreen(const std::vector<ScreenInfo>& screens, const QPointF& point, Test test)
{
    for (const ScreenInfo& screen : screens) {
        if (test(point, screen.frame))
            return screen;
    }
    return std::nullopt;
}

} // namespace

// A given platform wins; otherwise one is created, and the compositor hook below is skipped when
// that also yields none.
NJApplication::NJApplication(int& argc, char** argv, std::unique_ptr<Platform> platform)
    : QApplication(argc, argv)
    , m_platform(platform ? std::move(platform) : Platform::create())
    , m_currentAppearance(getAppAppearanceName())
{
    // Keeps the style Qt chose, a -style argument's included.
    setStyle(new ApplicationStyle(style()->name()));
    installTranslator(&m_modifierNames);
    if (m_platform) {
        m_platform->compositor().setChangeHandler(
            [this] { NotificationCenter::defaultCenter().post(kCompositingChangedNotification, this); });
    }
    // Screens present now are observed here; later ones are observed by the screenAdded handler,
    // which also reports the change because a new screen alters the layout.
    for (QScreen* screen : screens())
        observeScreen(screen);
    connect(this, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        observeScreen(screen);
        screenParametersChanged();
    });
    connect(this, &QGuiApplication::screenRemoved, this, &NJApplication::screenParametersChanged);
    connect(this, &QGuiApplication::primaryScreenChanged, this, &NJApplication::screenParametersChanged);
}

void NJApplication::observeScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &NJApplication::screenParametersChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &NJApplication::screenParametersChanged);
}

// Every screen signal funnels here, and a change that arrives before a delegate is set is dropped.
void NJApplication::screenParametersChanged()
{
    if (m_delegate)
        m_delegate->applicationDidChangeScreenParameters();
}

// Turns both taps off and pops the blank override cursor, so neither outlives the application.
NJApplication::~NJApplication()
{
    disableEventTab(m_flagSwitchEventTap.get());
    disableEventTab(m_gestureEventTap.get());
    showApplicationCursor();
}

// Null when no application object exists or it isn't an NJApplication.
NJApplication* NJApplication::sharedApplication()
{
    return qobject_cast<NJApplication*>(QCoreApplication::instance());
}

HotKeyRegistry& NJApplication::hotKeyRegistry()
{
    // Built on first use, with the platform's hot keys and the defaults store in effect at that
    // moment.
    if (!m_hotKeyRegistry)
        m_hotKeyRegistry = std::make_unique<HotKeyRegistry>(m_platform->hotKeys(), defaults());
    return *m_hotKeyRegistry;
}

UserDefaults& NJApplication::defaults() const
{
    // A store held in m_defaults takes precedence over the standard one.
    return m_defaults ? *m_defaults : UserDefaults::standard();
}

bool NJApplication::systemThemeIsDark() const
{
    // Any exception from the theme query reads as light.
    try {
        return m_platform->themePreference().isDark();
    } catch (...) {
        return false;
    }
}

bool NJApplication::themeIsDark() const
{
    // A choice stored in defaults overrides the system: nil follows the system, the dark name
    // means dark, and any other string or a non-string value means light.
    const Value chosen = defaults().objectForKey(userinterface::kKey);
    if (chosen.isNil())
        return systemThemeIsDark();
    const std::string* name = chosen.string();
    return name && *name == userinterface::kDark;
}

// Run once after construction: it reads the command-line state, applies the palette for the
// current theme and installs the handler that redoes this through themeChanged.
void NJApplication::initialization()
{
    m_isCLIMode = commandline::isCLIMode();
    m_CLIParams = commandline::settings();
    m_inDarkMode = themeIsDark();
    setPalette(applicationpalette::forTheme(m_inDarkMode));
    m_platform->themePreference().setChangeHandler([this] { themeChanged(); });
}

void NJApplication::themeChanged()
{
    // Each theme change reposts kAppearanceChangedNotification, even when m_inDarkMode comes out
    // the same.
    m_inDarkMode = themeIsDark();
    setPalette(applicationpalette::forTheme(m_inDarkMode));
    NotificationCenter::defaultCenter().post(kAppearanceChangedNotification, this);
}

bool NJApplication::isVisualEffectViewAvailable() const
{
    // Without a platform (a display that never answered) nothing is known.
    if (!m_platform)
        return false;
    const OperatingSystemVersion version = operatingSystemVersion();
    // A registered dummy counts in place of a missing system class.
    const bool classFound = m_platform->systemInfo().hasVisualEffectView() || m_dummyVisualEffectViewRegistered;
    // The major version must equal 10 exactly and the minor be at least 10: 10.12 passes, while
    // 10.9 and 11.0 fail.
    return version.majorVersion == kVisualEffectMajorVersion && version.minorVersion >= kVisualEffectMinorVersion
        && classFound;
}

void NJApplication::registerDummyVisualEffectView()
{
    // Set only when the system lacks the class, so the flag never stands in for a class that
    // exists.
    if (!m_platform->systemInfo().hasVisualEffectView())
        m_dummyVisualEffectViewRegistered = true;
}

std::string NJApplication::getAppAppearanceName() const
{
    // Without the effect view the plain appearance name is used whatever the theme.
    if (!isVisualEffectViewAvailable())
        return kAppearanceNameAqua;
    return darkMode() ? kAppearanceNameVibrantDark : kAppearanceNameVibrantLight;
}

void NJApplication::checkVisualEffectChange()
{
    std::string appearance = getAppAppearanceName();
    // Posts only when the name differs from the recorded one, so repeated calls with no change
    // stay silent.
    if (appearance == m_currentAppearance)
        return;
    m_currentAppearance = std::move(appearance);
    NotificationCenter::defaultCenter().post(kAppearanceChangedNotification, this);
}

OperatingSystemVersion NJApplication::operatingSystemVersion() const
{
    return m_platform->systemInfo().operatingSystemVersion();
}

bool NJApplication::notify(QObject* receiver, QEvent* event)
{
    // Base dispatch runs first, so flags are reported after the receiver has handled the key.
    const bool handled = QApplication::notify(receiver, event);
    // A key event reaches the window first, then its widgets; report it once.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && receiver->isWindowType()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The Menu key is tracked as the function modifier: set on press, cleared on release, with
        // auto-repeat presses ignored.
        if (key->key() == Qt::Key_Menu && !key->isAutoRepeat()) {
            m_functionKeyHeld = event->type() == QEvent::KeyPress;
            postFlagsChanged(key, currentModifierFlags(key->modifiers()));
        } else if (isModifierKey(key->key())) {
            postFlagsChanged(key, currentModifierFlags(key->modifiers()));
        }
    }
    return handled;
}

unsigned long NJApplication::currentModifierFlags(Qt::KeyboardModifiers modifiers) const
{
    // For example, Shift with Menu held gives the Shift flag plus kFunction.
    return modifierflags::fromQt(modifiers) | (m_functionKeyHeld ? modifierflags::kFunction : 0);
}

void NJApplication::postFlagsChanged(const void* event, unsigned long flags)
{
    const Value userInfo(Dictionary {{kModifierFlagsKey, Value::integer(static_cast<long long>(flags))}});
    // One immediate post per event, with the event as sender; the queued post below follows at
    // most once per idle turn.
    NotificationCenter::defaultCenter().post(kFlagsChangedNotification, event, userInfo);
    // While a queued post is pending, later calls post only immediately, and the pending post
    // keeps the userInfo captured when it was scheduled.
    if (m_flagsQueued)
        return;
    // Coalesced on the name until idle; the event is gone by then, so the application
    // stands in for it.
    m_flagsQueued = true;
    // The QPointer drops the task if the application is destroyed before it runs.
    QPointer<NJApplication> self(this);
    Scheduler::current().post([self, userInfo] {
        if (!self)
            return;
        self->m_flagsQueued = false;
        NotificationCenter::defaultCenter().post(kFlagsChangedQueuedNotification, self.data(), userInfo);
    });
}

void NJApplication::registerTaskSwitchNotification()
{
    // A switch that arrives while no delegate is set is dropped.
    m_platform->activeApplication().setSwitchHandler([this] {
        if (m_delegate)
            m_delegate->frontAppSwitched();
    });
}

void NJApplication::enableFlagSwitchListening()
{
    // The tap is created once and reused, so later calls only re-enable it; if creation yields
    // null, nothing listens.
    if (!m_flagSwitchEventTap)
        m_flagSwitchEventTap = m_platform->eventTaps().createModifierTap(
            [this](const ModifierFlagsEvent& event) { flagsChangedTapCallback(event); });
    if (m_flagSwitchEventTap && !m_flagSwitchEventTap->isEnabled())
        m_flagSwitchEventTap->setEnabled(true);
}

void NJApplication::disableFlagSwitchListening()
{
    disableEventTab(m_flagSwitchEventTap.get());
}

void NJApplication::enableGestureListening()
{
    if (!m_gestureEventTap) {
        m_gestureEventTap = m_platform->eventTaps().createGestureTap(
            [this](const GestureEvent& event) { gestureTapCallback(event); });
        if (m_gestureEventTap)
            m_gestureEventTap->setEnabled(true);
    }
    if (m_gestureEventTap && !m_gestureEventTap->isEnabled())
        m_gestureEventTap->setEnabled(true);
}

void NJApplication::disableGestureListening()
{
    disableEventTab(m_gestureEventTap.get());
}

// Accepts null and touches only enabled taps, so the destructor can call it whether or not
// listening ever started.
void NJApplication::disableEventTab(EventTap* tap)
{
    if (tap && tap->isEnabled())
        tap->setEnabled(false);
}

void NJApplication::flagsChangedTapCallback(const ModifierFlagsEvent& event)
{
    // While the loupe window is key the flags reach the controller as window events.
    if (m_delegate && !m_delegate->isWindowKey())
        m_delegate->flagsChanged(event);
}

void NJApplication::gestureTapCallback(const GestureEvent& event)
{
    // A gesture needs a zoom view from the delegate; without one it is dropped.
    NJGestureResponder* zoomView = m_delegate ? m_delegate->zoomView() : nullptr;
    if (!zoomView)
        return;
    switch (event.type) {
    case GestureEvent::Rotate:
        zoomView->doRotateWithEvent(event);
        break;
    case GestureEvent::BeginGesture:
        zoomView->doBeginGestureWithEvent(event);
        break;
    case GestureEvent::EndGesture:
        zoomView->doEndGestureWithEvent(event);
        break;
    case GestureEvent::Magnify:
        // Magnify also opens and closes gestures: a nonzero magnification with no gesture active
        // begins one, a zero magnification with one active ends it, and the magnify is forwarded
        // in every case.
        if (event.magnification != 0 && !zoomView->gestureActive())
            zoomView->doBeginGestureWithEvent(event);
        else if (event.magnification == 0 && zoomView->gestureActive())
            zoomView->doEndGestureWithEvent(event);
        zoomView->doMagnifyWithEvent(event);
        break;
    default:
        break;
    }
}

void NJApplication::hideGCursor()
{
    m_platform->cursor().hide();
    // Records that the platform cursor was hidden at least once, which showGCursor requires.
    m_isGCursorHidden = true;
}

void NJApplication::showGCursor()
{
    if (m_isGCursorHidden)
        m_platform->cursor().show();
}

void NJApplication::hideApplicationCursor()
{
    // Qt's override cursors stack, so this flag limits the push to one, matched by the single
    // restore in showApplicationCursor.
    if (m_applicationCursorHidden)
        return;
    setOverrideCursor(Qt::BlankCursor);
    m_applicationCursorHidden = true;
}

void NJApplication::showApplicationCursor()
{
    if (!m_applicationCursorHidden)
        return;
    restoreOverrideCursor();
    m_applicationCursorHidden = false;
}

// Usable from any widget: Qt activation comes first, then a platform focus request for the native
// window, which is skipped when there is no application, platform or native window; unreachable is
// handed to that request.
void NJApplication::makeKeyWindow(QWidget* window, std::function<void()> unreachable)
{
    window->activateWindow();
    NJApplication* app = sharedApplication();
    // The native window as it stands now: a widget's own id can outlive a re-creation.
    if (app && app->hasPlatform() && window->windowHandle())
        app->platform().windowInput().takeKeyboardFocus(window->windowHandle()->winId(), std::move(unreachable));
}

void NJApplication::forceCursorHide()
{
    const Cursor& cursor = m_platform->cursor();
    // Up to kMaxCursorPasses (10) rounds, stopping as soon as the platform cursor reports hidden;
    // the application override is pushed at most once while the platform hide repeats each round.
    for (int pass = 0; pass < kMaxCursorPasses && cursor.isVisible(); ++pass) {
        hideApplicationCursor();
        hideGCursor();
    }
}

void NJApplication::forceCursorShow()
{
    const Cursor& cursor = m_platform->cursor();
    // Mirrors forceCursorHide: it stops once the cursor is visible, and the application restore
    // happens at most once.
    for (int pass = 0; pass < kMaxCursorPasses && !cursor.isVisible(); ++pass) {
        showApplicationCursor();
        showGCursor();
    }
}

std::optional<ScreenInfo> NJApplication::screenAtPoint(const QPointF& point) const
{
    // Top edge in, bottom edge out: for a frame at y 0 with height 100, y 0 is on the screen and y
    // 100 is not.
    return firstScreen(m_platform->screens().screens(), point, pointInRect);
}

std::optional<ScreenInfo> NJApplication::getScreenFromMousePoint(const QPointF& point) const
{
    // Bottom edge in, top edge out: for the same frame, y 0 is off the screen and y 100 is on it.
    return firstScreen(m_platform->screens().screens(), point, mouseInRect);
}

std::optional<ScreenInfo> NJApplication::getMouseScreen() const
{
    return getScreenFromMousePoint(m_platform->cursor().location());
}

NJApplication::ScreenCorners NJApplication::getTotalScreenSize() const
{
    ScreenCorners corners;
    // right starts at 0, so with no screens maxX comes out as -1.
    double right = 0;
    for (const ScreenInfo& screen : m_platform->screens().screens()) {
        const QRectF& frame = screen.frame;
        corners.minX = std::min(corners.minX, frame.x());
        corners.minY = std::min(corners.minY, frame.y());
        right = std::max(right, frame.x() + frame.width());
        corners.maxY = std::max(corners.maxY, frame.y() + frame.height());
    }
    // Makes the right edge inclusive: screens spanning 0 to 3200 give maxX 3199, while maxY stays
    // the bottom edge itself.
    corners.maxX = right - 1;
    return corners;
}

bool NJApplication::isMousePointinScreens(const QPointF& point) const
{
    // The point must lie on some screen by the mouse test and also inside the overall bounds.
    if (!getScreenFromMousePoint(point))
        return false;
    const ScreenCorners corners = getTotalScreenSize();
    return point.x() >= corners.minX && point.x() <= corners.maxX && point.y() >= corners.minY
        && point.y() <= corners.maxY;
}

QPointF NJApplication::checkMousePointinScreens(const QPointF& point) const
{
    std::optional<ScreenInfo> screen = getScreenFromMousePoint(point);
    // A zero-width match counts as none and falls back to the cursor's screen; with neither, the
    // frame is empty.
    if (!screen || screen->frame.width() == 0)
        screen = getMouseScreen();
    const QRectF frame = screen ? screen->frame : QRectF();
    // With frame (0, 0, 1440, 900), the point (1500, -5) becomes (1439, 1): x is clamped to the
    // last column, y is raised to one below the top edge, and a y past the bottom stops at the
    // bottom edge.
    const double x = std::max(frame.x(), std::min(point.x(), frame.x() + frame.width() - 1));
    double y = std::min(point.y(), frame.y() + frame.height());
    if (y <= frame.y())
        y = frame.y() + 1;
    return {x, y};
}

void NJApplication::addAppAsLoginItem()
{
    if (!m_platform->loginItems().setEnabled(kLoginItemIdentifier, true))
        logging::log(kSetLoginItemFailed);
}

void NJApplication::deleteAppFromLoginItem()
{
    if (!m_platform->loginItems().setEnabled(kLoginItemIdentifier, false))
        logging::log(kRemoveLoginItemFailed);
}

bool NJApplication::isAppLoginItem() const
{
    return m_platform->loginItems().isEnabled(kLoginItemIdentifier);
}

std::optional<std::string> NJApplication::getApplicationNameForWndNum(std::uint32_t windowNumber)
{
    // The list is reread when absent or older than kWindowListLifetime in Scheduler time.
    if (!m_currentWindows || Scheduler::current().now() - m_currentWindowTimestamp > kWindowListLifetime)
        updateCurrentWindows();
    if (auto owner = windowOwnerForNum(windowNumber))
        return owner;
    // A miss in a list that is still fresh triggers one reread, to catch windows opened since; a
    // second miss returns none.
    updateCurrentWindows();
    return windowOwnerForNum(windowNumber);
}

std::optional<std::uint32_t> NJApplication::windowNumberAtPoint(const QPointF& point, std::uint32_t below)
{
    // Same staleness rule as above, but a miss gets no retry.
    if (!m_currentWindows || Scheduler::current().now() - m_currentWindowTimestamp > kWindowListLifetime)
        updateCurrentWindows();
    if (const auto window = WindowList::windowAt(*m_currentWindows, point, below))
        return window->number;
    return std::nullopt;
}

void NJApplication::updateCurrentWindows()
{
    m_currentWindows = m_platform->windowList().onScreenWindows();
    m_currentWindowTimestamp = Scheduler::current().now();
}

std::optional<std::string> NJApplication::windowOwnerForNum(std::uint32_t windowNumber) const
{
    if (!m_currentWindows)
        return std::nullopt;
    // When several entries match, the last one wins.
    const auto found = std::find_if(m_currentWindows->rbegin(), m_currentWindows->rend(),
                                    [windowNumber](const WindowInfo& window) { return window.number == windowNumber; });
    if (found == m_currentWindows->rend())
        return std::nullopt;
    return found->ownerName;
}

std::optional<std::string> NJApplication::activeApplicationBundleIdentifier() const
{
    return m_platform->activeApplication().identifier();
}

void NJApplication::sendPasteEvent()
{
    // Paste is Control-V on this desktop.
    m_platform->inputSynthesizer().postKeyStroke(kVirtualKeyV, modifierflags::kControl);
}
