#include "SettingsFileWatcher.h"

#include "foundation/UserDefaults.h"

#include <QFileInfo>

#include <memory>
#include <utility>

namespace {

// Editors write in several steps; reading in the middle would see a torn file.
constexpr int kSettleMilliseconds = 100;

} // namespace

SettingsFileWatcher::SettingsFileWatcher(UserDefaults& defaults)
    : m_defaults(defaults)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        watch();
        read();
    });
    const auto changed = [this] { m_settle.start(); };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    watch();
}

SettingsFileWatcher::~SettingsFileWatcher()
{
    // What it read is dropped with this object.
    if (m_reader.joinable())
        m_reader.join();
}

void SettingsFileWatcher::read()
{
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    // The program's own saves are heard too.
    if (!m_defaults.changedOutside())
        return;
    m_reading = true;
    if (m_reader.joinable())
        m_reader.join();
    m_reader = std::thread([this] {
        auto result = std::make_shared<UserDefaults::FileRead>(m_defaults.readFile());
        QMetaObject::invokeMethod(this, [this, result] {
            m_reading = false;
            m_defaults.readOutsideChanges(std::move(*result));
            if (std::exchange(m_readAgain, false))
                read();
        }, Qt::QueuedConnection);
    });
}

void SettingsFileWatcher::watch()
{
    const QString file = QString::fromStdString(m_defaults.filePath().string());
    const QString folder = QFileInfo(file).absolutePath();
    for (const QString& path : {folder, file}) {
        // What the user may not read cannot be watched (the settings already say why
        // they are not read); it is tried again at the next change of the folder.
        const QFileInfo info(path);
        if (info.exists() && info.isReadable() && !m_watcher.files().contains(path)
            && !m_watcher.directories().contains(path))
            m_watcher.addPath(path);
    }
}
