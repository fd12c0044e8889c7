/*
 * Drives the picker with two flags: m_inPicking while the loupe is shown, and m_pickRunning while
 * a pick's flash runs. showPicker opens the loupe and turns on listening for gestures, modifier
 * changes and desktop switches. doPick reads the colour and flashes, and pickCompleted then either
 * exports at once in command-line mode, or hides the picker and posts the export or overlay and
 * the history update. closePicker undoes what showPicker set up, and pickerClosed ends a
 * command-line run or stores the loupe's values. m_unrecordedColor holds a clicked colour until it
 * reaches the history.
 */
#include "PickFlow.h"

#include "app/AppDelegate.h"
#include "app/statusmenu/AppIcons.h"
#include "app/banner/ExportBanner.h"
#include "app/picking/LoupeView.h"
#include "foundation/Log.h"
#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"
#include "platform/Cursor.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowInput.h"
#include "platform/Workspace.h"
#include "uikit/application/NJApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>

namespace {

constexpr double kSnapShotValue = 1.2;
constexpr double kSnapShotDuration = 0.19;
constexpr const char* kSnapShotEasing = "linear";
constexpr double kCheckHiDPIModeDelay = 0.125;
constexpr double kSecondCursorShowDelay = 0.2;
constexpr const char* kPointerOnAnotherScreenLog =
    "The pointer is on another X screen of the display, whose pixels cannot be picked: no loupe there";

NJApplication* application()
{
    NJApplication* app = NJApplication::sharedApplication();
    // Null when there is no application or it has no platform, so every platform call below is
    // then skipped.
    return app && app->hasPlatform() ? app : nullptr;
}

// The loupe shows and picks the pixels of our own X screen only.
bool pointerOnAnotherScreen()
{
    NJApplication* app = application();
    // Without an application the pointer counts as being on our screen.
    if (!app || app->platform().cursor().isOnOurScreen())
        return false;
    logging::log(kPointerOnAnotherScreenLog);
    return true;
}

} // namespace

PickFlow::PickFlow(AppDelegate& delegate)
    : m_delegate(delegate)
{
}

void PickFlow::showPicker(const void* sender)
{
    // A null sender is a hot key, whose modifiers are still held, so modifier changes are ignored
    // until they are released.
    m_delegate.focus().setIgnoreFlagSwitchUntilRelease(sender == nullptr);
    m_delegate.windows().hideOverlayAndRestoreFocus(false);
    LoupeView* loupe = m_delegate.loupe();
    // The zoom is reset before the early return, so a repeated call while already picking still
    // resets it.
    if (loupe)
        loupe->resetHiDPIZoom();
    if (m_inPicking || !loupe)
        return;
    if (pointerOnAnotherScreen()) {
        // As a pick ended without a colour.
        if (m_delegate.isCommandLineMode())
            m_delegate.terminate(ColorExporter::kNothingPrintedStatus);
        return;
    }
    m_delegate.windows().cancelNotification();
    m_delegate.cancelShortcutRecording();
    loupe->unDockWindow();

    NJApplication* app = application();
    loupe->registerMouseListener();
    // The callbacks hold only this pointer, so they read the delegate's loupe and state at the
    // time they run, not now.
    AppDelegate* delegate = &m_delegate;
    if (app) {
        app->platform().workspace().setDesktopSwitchHandler([delegate] { delegate->focus().spaceSwitch(); });
        app->enableGestureListening();
        app->enableFlagSwitchListening();
    }
    m_inPicking = true;
    loupe->moveLoupeToCurrentMousePosition();
    loupe->assignLayers();
    loupe->refreshLoupe();

    // Peek mode is only for the menu-bar program, and only when the formats open after a pick.
    loupe->setPeekModeActive(!m_delegate.isCommandLineMode() && m_delegate.openFormatsAfterPick());
    loupe->redrawAll();
    loupe->startRubberPull();

    loupe->showWindow();
    m_delegate.focus().stealFocusFromActiveApp();
    if (app)
        app->hideGCursor();

    // The cursor is hidden again on the next turn of the event loop, after hideGCursor.
    Scheduler::current().post([] {
        if (NJApplication* app = application())
            app->forceCursorHide();
    });
    loupe->refreshLoupe();
    // The HiDPI check runs 0.125 s later, and is skipped if picking has ended or the loupe is gone
    // by then.
    Scheduler::current().schedule(kCheckHiDPIModeDelay, [delegate] {
        if (LoupeView* loupe = delegate->loupe(); loupe && delegate->inPicking())
            loupe->checkHiDPIMode();
    });
}

void PickFlow::preparePicker()
{
    LoupeView* loupe = m_delegate.loupe();
    if (m_inPicking || !loupe)
        return;
    loupe->moveLoupeToCurrentMousePosition();
    // With the formats in place, the drawing lays out the texts the picker will show.
    loupe->refreshLoupe();
    loupe->redrawAll();
    if (NJApplication* app = application())
        app->platform().screenCapture().prepare();
}

void PickFlow::hidePicker()
{
    // Focus comes back unless the overlay will open after the pick.
    hidePickerAndRestoreFocus(!m_delegate.willOpenOverlayAfterPick());
}

void PickFlow::hidePickerAndRestoreFocus(bool restoreFocus)
{
    // pickerClosed runs only if the picker was actually open, so hiding it twice does nothing the
    // second time.
    if (closePicker())
        pickerClosed(restoreFocus);
}

bool PickFlow::closePicker()
{
    if (!m_inPicking)
        return false;
    // Cleared before teardown, so any call that reaches closePicker during it returns false.
    m_inPicking = false;
    LoupeView* loupe = m_delegate.loupe();
    if (loupe)
        loupe->setMouseFollow(false);
    if (NJApplication* app = application()) {
        app->platform().workspace().setDesktopSwitchHandler(nullptr);
        app->disableGestureListening();
        app->disableFlagSwitchListening();
    }
    if (loupe) {
        loupe->unregisterMouseListener();
        loupe->stopRubberPull();
        loupe->releaseLayers();
        loupe->orderOut();
    }
    if (NJApplication* app = application()) {
        app->forceCursorShow();
        // The cursor is shown now and once more after 0.2 s.
        Scheduler::current().schedule(kSecondCursorShowDelay, [] {
            if (NJApplication* app = application())
                app->forceCursorShow();
        });
    }
    if (loupe)
        loupe->resetHiDPIZoom();
    return true;
}

void PickFlow::pickerClosed(bool restoreFocus)
{
    LoupeView* loupe = m_delegate.loupe();
    if (m_delegate.isCommandLineMode()) {
        m_delegate.terminate(ColorExporter::kNothingPrintedStatus);
    } else {
        if (loupe)
            loupe->loupeChanged();
        // The loupe's values are stored and the defaults written out.
        m_delegate.settings().defaults().synchronize();
    }
    if (loupe)
        loupe->setCapturedImageNone();
    // Focus is restored last, after the loupe image is dropped.
    if (restoreFocus)
        m_delegate.focus().restoreStolenActiveFocus();
}

void PickFlow::doPick()
{
    LoupeView* loupe = m_delegate.loupe();
    if (!m_inPicking || m_pickRunning || !loupe)
        return;
    // A click on another X screen closes the picker instead of picking.
    if (pointerOnAnotherScreen()) {
        hidePicker();
        return;
    }
    m_pickRunning = true;
    loupe->setMouseFollow(false);
    const bool openOverlay = m_delegate.willOpenOverlayAfterPick();
    const std::optional<Color> color = loupe->selectedColor();
    // Kept only outside CLI mode, so recordPendingPick can still add the colour if the program
    // ends before the posted work runs.
    if (!m_delegate.isCommandLineMode())
        m_unrecordedColor = color;
    showSnapShotAnimation([this, color, openOverlay] {
        // The flag is cleared before pickCompleted, so the pick's own steps are not blocked by it.
        m_pickRunning = false;
        pickCompleted(color, openOverlay);
    });
}

void PickFlow::showSnapShotAnimation(std::function<void()> completion)
{
    LoupeView* loupe = m_delegate.loupe();
    if (!loupe) {
        completion();
        return;
    }
    // Starts from 0 and animates to 1.2 over 0.19 s.
    loupe->setSnapShotTarget(0.0);
    // Runs once, whether the flash ends or is cut short.
    auto once = std::make_shared<std::function<void()>>(std::move(completion));
    AppDelegate* delegate = &m_delegate;
    const auto done = [once, delegate] {
        if (*once) {
            auto run = std::move(*once);
            *once = nullptr;
            run();
        }
        // The target returns to 0 after every callback.
        if (LoupeView* loupe = delegate->loupe())
            loupe->setSnapShotTarget(0.0);
    };
    loupe->snapShotTo(kSnapShotValue, kSnapShotDuration, kSnapShotEasing, AnimationCallbacks{done, done});
}

void PickFlow::pickCompleted(const std::optional<Color>& color, bool openOverlay)
{
    if (m_delegate.isCommandLineMode()) {
        // Writing the text blocks for as long as its reader does not read: the loupe is
        // off the screen and the pointer let go before it starts.
        closePicker();
        if (NJApplication* app = application())
            app->platform().windowInput().syncWithServer();
        if (const auto format = m_delegate.exportFormat())
            m_delegate.exportColor(color, *format);
        // Without a colour or a format nothing was printed: the run ends without one.
        pickerClosed(false);
        return;
    }
    hidePicker();
    // With no colour, nothing is exported or added, and only the log records it.
    if (!color) {
        logging::log(kNoColorAvailable);
        return;
    }
    AppDelegate* delegate = &m_delegate;
    const Color picked = *color;
    Scheduler::current().post([this, delegate, picked, openOverlay] {
        // If recordPendingPick has already added and cleared the colour, this work returns without
        // adding it twice, exporting or opening the overlay.
        if (!m_unrecordedColor)
            return;
        m_unrecordedColor.reset();
        if (openOverlay) {
            // The overlay opens one more turn of the event loop later.
            Scheduler::current().post([delegate] { delegate->windows().showOverlay(delegate); });
        } else if (const auto format = delegate->exportFormat()) {
            delegate->exportColor(picked, *format);
        }
        // The colour enters the history and the settings are saved in both cases, overlay or
        // export.
        delegate->addColor(picked);
        delegate->saveSettings();
    });
}

void PickFlow::recordPendingPick()
{
    if (!m_unrecordedColor)
        return;
    m_delegate.addColor(*m_unrecordedColor);
    m_unrecordedColor.reset();
}

void PickFlow::copyLoupeImageToClipboard(std::function<void()> completion)
{
    LoupeView* loupe = m_delegate.loupe();
    // The clipboard is cleared and then given the lens image, but only when a loupe and a GUI
    // application exist.
    if (loupe && QGuiApplication::instance()) {
        const QImage lens = loupe->lensImage();
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(lens);
    }
    // Outside picking there is no flash, and the completion runs at once.
    if (!m_inPicking) {
        if (completion)
            completion();
        return;
    }
    AppDelegate* delegate = &m_delegate;
    showSnapShotAnimation([delegate, completion] {
        ExportBanner* banner = delegate->windows().banner();
        const QSize size = banner ? banner->imageSize() : QSize();
        // The icon's size is the smaller side of the banner's image size: for 80×64 it is 64.
        delegate->windows().showNotification(kImageCopied, AppIcons::loupeImage(std::min(size.width(), size.height())));
        if (completion)
            completion();
    });
}
