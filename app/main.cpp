/*
 * Starts the menu-bar program. After the resources check it hands ProcessEntry the export formats
 * and an application entry. That entry builds the program through applicationMain, with four
 * window factories for the overlay, preferences, welcome and about windows.
 */
#include "app/AppDelegate.h"
#include "app/launch/ApplicationMain.h"
#include "app/launch/ProcessEntry.h"
#include "app/launch/ResourcesCheck.h"
#include "app/launch/StandardStreams.h"
#include "formats/QVFormatRepository.h"
#include "foundation/Bundle.h"
#include "foundation/UserDefaults.h"
#include "overlay/QVOverlayWindowController.h"
#include "windows/AboutWindowController.h"
#include "windows/PreferencesWindowController.h"
#include "windows/WelcomeWindowController.h"

#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    standardstreams::reserve();
    if (!ResourcesCheck::passes(std::cerr))
        return ResourcesCheck::kMissingStatus;
    // Each factory captures the delegate by reference and builds its window only when it is
    // called, so the delegate has to outlive the factories.
    const auto addFactories = [](AppDelegate& delegate, WindowFactories& factories) {
        factories.overlay = [&delegate] {
            return std::make_shared<QVOverlayWindowController>(delegate, QVFormatRepository::sharedRepository());
        };
        factories.preferences = [&delegate] {
            return PreferencesWindowController::make(delegate, UserDefaults::standard());
        };
        factories.welcome = [&delegate] {
            // The welcome window's close callback goes back to the delegate, which closes it.
            return std::make_unique<WelcomeWindowController>(UserDefaults::standard(),
                                                             [&delegate] { delegate.closeWelcome(); });
        };
        factories.about = [] {
            // The version comes from the bundle each time an about window is made.
            return std::make_unique<AboutWindowController>(QString::fromStdString(Bundle::main().version()));
        };
    };
    ProcessEntry entry(
        [] { return QVFormatRepository::allExportFormats(UserDefaults::standard()); },
        [addFactories](int argc, char** argv) { return applicationMain(argc, argv, addFactories); }, std::cout);
    return entry.run(argc, argv);
}
