#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <thread>

class UserDefaults;

// Has the settings read in again when another process or an editor changes their
// file, once the writes have settled. The file is read on a thread of its own, so that
// a large one rewritten again and again never holds the event loop; only what it
// brings is taken in here.
class SettingsFileWatcher final : public QObject {
    Q_OBJECT
public:
    explicit SettingsFileWatcher(UserDefaults& defaults);
    ~SettingsFileWatcher() override;

private:
    // Watches the folder and the file; a file replaced by a rename must be watched anew.
    void watch();
    // A change heard while a read is under way is read after it.
    void read();

    UserDefaults& m_defaults;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    std::thread m_reader;
    bool m_reading = false;
    bool m_readAgain = false;
};
