/*
 * Creates the application's overlay, about, welcome, preferences and banner windows on first use,
 * and shows or hides them. Each window is built by a factory the delegate supplies; an empty
 * factory leaves that window absent, and later calls on it do nothing. The overlay records when it
 * was last hidden, so only its first showing centres it. Closing the welcome window applies the
 * usage-tracking setting. On a later turn of the scheduler it then attaches the status menu, shows
 * the overlay and ends the first run.
 */
#include "AppWindows.h"

#include "app/windows/AboutWindow.h"
#include "app/AppDelegate.h"
#include "app/banner/ExportBanner.h"
#include "app/windows/OverlayWindow.h"
#include "app/windows/PreferencesWindow.h"
#include "app/settings/SettingsKey.h"
#include "app/windows/WelcomeWindow.h"
#include "foundation/Log.h"
#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"

#include <chrono>

namespace {

constexpr double kBannerSeconds = 3.0;
constexpr const char* kUsageTrackingDisabled = "Usage tracking disabled.";

double secondsSince1970()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Calls the factory only when it is set; an empty one yields a null pointer, which every caller
// here treats as the window being unavailable.
template <class Factory>
auto make(const Factory& factory) -> decltype(factory())
{
    return factory ? factory() : nullptr;
}

} // namespace

AppWindows::AppWindows(AppDelegate& delegate)
    : m_delegate(delegate)
{
}

AppWindows::~AppWindows() = default;

void AppWindows::initOverlayWindow()
{
    if (!m_overlay) {
        m_overlay = make(m_delegate.windowFactories().overlay);
        if (!m_overlay)
            return;
        // Zero marks an overlay that has never been hidden, so showOverlay centres it on its first
        // showing.
        m_lastOverlayActivation = 0;
        m_overlay->setFormatProcessor(m_delegate.formatProcessor());
    }
    // This runs on every call, not just on creation, so an existing overlay is reloaded with the
    // delegate's current history and favourites.
    m_overlay->initWithColors(m_delegate.historyColors(), m_delegate.favoriteColors());
}

void AppWindows::showOverlay(const void* sender)
{
    if (m_delegate.isCommandLineMode())
        return;
    // With a null sender the delegate is told to ignore flag switches until release; with any
    // other sender it is told not to ignore them.
    m_delegate.setIgnoreFlagSwitchUntilRelease(sender == nullptr);
    if (isOverlayVisible())
        return;
    cancelNotification();
    initOverlayWindow();
    m_delegate.hidePickerAndRestoreFocus(false);
    if (!m_overlay)
        return;
    // After the first hide this holds the hide time, so the overlay reopens where it was instead
    // of being centred again.
    if (m_lastOverlayActivation == 0)
        m_overlay->center();
    m_overlay->makeKeyAndOrderFront();
}

void AppWindows::hideOverlayAndRestoreFocus(bool restoreFocus)
{
    if (!isOverlayVisible())
        return;
    // The time in seconds since 1970 is never zero, so every later showing keeps the overlay's
    // position.
    m_lastOverlayActivation = secondsSince1970();
    m_overlay->orderOut();
    if (restoreFocus)
        m_delegate.restoreStolenActiveFocus();
}

bool AppWindows::isOverlayVisible() const
{
    return m_overlay && m_overlay->isVisible();
}

bool AppWindows::hasSelectedColor() const
{
    return m_overlay && m_overlay->hasSelectedColor();
}

void AppWindows::showAbout()
{
    if (!m_about) {
        m_about = make(m_delegate.windowFactories().about);
        if (!m_about)
            return;
        m_about->center();
    }
    m_about->makeKeyAndOrderFront();
}

void AppWindows::showWelcome()
{
    if (!m_welcome) {
        m_welcome = make(m_delegate.windowFactories().welcome);
        if (!m_welcome)
            return;
        m_welcome->show();
    }
    m_welcome->activate();
}

void AppWindows::closeWelcome()
{
    m_welcome.reset();
    const bool tracking = !m_delegate.settings().flag(settingskeys::kDisableUsageTracking);
    m_delegate.setUsageTracking(tracking);
    if (!tracking)
        logging::debug(kUsageTrackingDisabled);
    // The posted task captures the delegate, not this object, and runs after the current call
    // returns. It passes the delegate as a non-null sender, so showOverlay tells the delegate not
    // to ignore flag switches.
    AppDelegate* delegate = &m_delegate;
    Scheduler::current().post([delegate] {
        if (StatusMenu* menu = delegate->statusMenu())
            menu->attachMenu();
        delegate->windows().showOverlay(delegate);
        delegate->setFirstRun(false);
    });
}

void AppWindows::showPreferences()
{
    if (m_delegate.isCommandLineMode() || inWelcome())
        return;
    cancelNotification();
    m_delegate.hidePickerAndRestoreFocus(false);
    if (!m_preferences)
        m_preferences = make(m_delegate.windowFactories().preferences);
    if (m_preferences)
        m_preferences->show();
}

void AppWindows::createBanner()
{
    if (!m_banner)
        m_banner = make(m_delegate.windowFactories().banner);
}

void AppWindows::showNotification(const std::string& text, const QImage& image)
{
    // The banner is shown only when notifications are enabled and createBanner has already built
    // it; nothing here creates the banner.
    if (m_delegate.useNotification() && m_banner)
        m_banner->present(text, image, kBannerSeconds);
}

void AppWindows::cancelNotification()
{
    if (m_banner && m_banner->isVisible())
        m_banner->orderOut();
}
