#pragma once

#include <atomic>
#include <thread>

#include <sys/types.h>

// Asks the hot-key helper, from a thread of its own, whether it still runs, and ends it
// when it does not answer in time: a helper stopped or hung would otherwise keep the
// keyboard a hot key froze. Its X connection ends with it, and with that its grabs and
// the freeze, whatever this program's main thread is doing. A helper that waits on the
// X server, held up by another client's server grab, is waited for.
class X11HotKeyHelperWatchdog final {
public:
    // Takes the socket the helper answers on.
    X11HotKeyHelperWatchdog(pid_t helper, int socket);
    // Stops watching; the helper is never signalled after this returns.
    ~X11HotKeyHelperWatchdog();
    X11HotKeyHelperWatchdog(const X11HotKeyHelperWatchdog&) = delete;
    X11HotKeyHelperWatchdog& operator=(const X11HotKeyHelperWatchdog&) = delete;

    // The helper stopped answering and was ended.
    bool endedHelper() const { return m_endedHelper; }

private:
    void watch();
    // False when told to stop during the wait.
    bool pause();

    pid_t m_helper;
    int m_socket;
    int m_stop;
    std::atomic<bool> m_endedHelper = false;
    std::thread m_thread;
};
