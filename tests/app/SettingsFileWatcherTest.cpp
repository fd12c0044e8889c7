/*
 * Tests SettingsFileWatcher. The first test forks a child that drops to an unprivileged user,
 * watches a settings file that user may not read, and exits nonzero if Qt logged any message while
 * it did so. The second test writes a settings file with a million history entries and times the
 * synchronous read that UserDefaults does. It then swaps in an edited copy and runs a 5 ms timer
 * on the event loop until the edit shows up. It checks that no gap between ticks reached half that
 * read time.
 */
#include "app/settings/SettingsFileWatcher.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "tests/foundation/TemporaryFolder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// Filled by record in the child. It is a global because qInstallMessageHandler takes a plain
// function pointer, which cannot capture.
QStringList s_messages;

void record(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_messages << message;
}

TEST(SettingsFileWatcherTest, AFileTheUserMayNotReadIsWatchedWithoutQtsWarning)
{
    const TemporaryFolder folder;
    const std::filesystem::path file = folder / "settings.plist";
    std::ofstream(file) << "<plist/>";
    // With no permissions, only root can read the file.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // The folder stays fully open so that the unprivileged child can still reach and watch the
    // file's directory.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    // Root reads every file: the watcher runs as an unprivileged user, in a child.
    const pid_t child = ::fork();
    if (child == 0) {
        // Only root needs to switch. The group goes first because once the uid is dropped the
        // process may no longer change its gid. Exit 2 sets a failed switch apart from logged
        // messages (1).
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(2);
        int argc = 1;
        char name[] = "test";
        char* argv[] = {name, nullptr};
        // The child builds its own application object before any Qt object, then routes every Qt
        // message to record.
        const QCoreApplication app(argc, argv);
        qInstallMessageHandler(record);
        UserDefaults defaults(file);
        const SettingsFileWatcher watcher(defaults);
        // Messages are echoed so the test log shows them. _exit leaves without running the
        // destructors and exit handlers of the forked copy of the test process.
        for (const QString& message : s_messages)
            std::fprintf(stderr, "%s\n", qPrintable(message));
        ::_exit(s_messages.isEmpty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crash or signal in the child fails here. Status 1 means Qt warned, and 2 means the switch
    // of user failed.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SettingsFileWatcherTest, ALargeFileChangedOutsideIsReadInWithoutHoldingTheEventLoop)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // Only one QCoreApplication may exist in a process, so one is made only when none is present.
    // The optional destroys it when the test ends.
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    const TemporaryFolder folder;
    const std::filesystem::path file = folder / "settings.plist";
    // Entries enough that reading them takes a while.
    const Value history(std::vector<Value>(1'000'000, Value("FFAA0011")));
    std::ofstream(file) << propertylist::writeXml(Value(Dictionary{{"HistoryColors", history}}));
    using Clock = std::chrono::steady_clock;
    // readTime is the yardstick: the time the constructor takes to read the large file in one go.
    const Clock::time_point start = Clock::now();
    UserDefaults defaults(file);
    const Clock::duration readTime = Clock::now() - start;
    const SettingsFileWatcher watcher(defaults);

    // The edit is written beside the file and renamed over it, so the watcher only ever sees a
    // complete file.
    std::ofstream(folder / "edit.plist")
        << propertylist::writeXml(Value(Dictionary{{"HistoryColors", history}, {"theirs", Value::integer(1)}}));
    std::filesystem::rename(folder / "edit.plist", file);
    // The longest the event loop went unanswered until the edit was read in.
    Clock::duration longest{};
    Clock::time_point last = Clock::now();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        // The loop quits once the edit's key is stored, or 20 s after start, which counts from
        // before the first read.
        if (defaults.isStored("theirs") || now - start > std::chrono::seconds(20))
            loop.quit();
    });
    tick.start(5);
    loop.exec();
    EXPECT_EQ(defaults.objectForKey("theirs"), Value::integer(1));
    // For example, if the read took 400 ms, no gap between 5 ms ticks may reach 200 ms.
    EXPECT_LT(longest, readTime / 2) << "a read takes " << std::chrono::duration_cast<std::chrono::milliseconds>(readTime).count() << " ms";
}

} // namespace
