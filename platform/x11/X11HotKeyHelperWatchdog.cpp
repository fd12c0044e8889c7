#include "platform/x11/X11HotKeyHelperWatchdog.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A press frozen just after an answer waits the interval and the patience, plus the
// server's clean-up: under the second the keyboard may be held.
constexpr std::chrono::milliseconds kInterval {250};
constexpr std::chrono::milliseconds kPatience {500};

int pollThroughSignals(pollfd* watched, nfds_t count, std::chrono::milliseconds timeout)
{
    int ready;
    while ((ready = poll(watched, count, static_cast<int>(timeout.count()))) < 0 && errno == EINTR) {
    }
    return ready;
}

// The process's state letter from /proc: 'S' or 'D' while it waits in the kernel, 'R'
// while it runs or waits for a processor, 'T' or 't' when stopped; 0 when unknown.
char processState(pid_t pid)
{
    std::string stat;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), stat);
    // The state follows the command name, which may hold spaces and parentheses.
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < stat.size() ? stat[nameEnd + 2] : 0;
}

// The helper answers at once from its idle wait: one silent while it sleeps in the
// kernel waits on the X server, held up by another client's server grab; ending it
// would free nothing the server is not yet listening to. One stopped, or busy past the
// patience, may hold the keyboard.
bool waitsOnTheServer(pid_t pid)
{
    const char state = processState(pid);
    return state == 'S' || state == 'D';
}

} // namespace

X11HotKeyHelperWatchdog::X11HotKeyHelperWatchdog(pid_t helper, int socket)
    : m_helper(helper)
    , m_socket(socket)
    , m_stop(eventfd(0, EFD_CLOEXEC))
{
    if (m_stop >= 0)
        m_thread = std::thread([this] { watch(); });
}

X11HotKeyHelperWatchdog::~X11HotKeyHelperWatchdog()
{
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        while (write(m_stop, &one, sizeof one) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    if (m_stop >= 0)
        close(m_stop);
    close(m_socket);
}

bool X11HotKeyHelperWatchdog::pause()
{
    pollfd stop {m_stop, POLLIN, 0};
    return pollThroughSignals(&stop, 1, kInterval) == 0;
}

void X11HotKeyHelperWatchdog::watch()
{
    while (pause()) {
        const char ping = 0;
        if (send(m_socket, &ping, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1 && errno != EAGAIN)
            return;
        pollfd watched[] = {{m_socket, POLLIN, 0}, {m_stop, POLLIN, 0}};
        int ready;
        while ((ready = pollThroughSignals(watched, 2, kPatience)) == 0 && waitsOnTheServer(m_helper)) {
        }
        if (ready < 0 || watched[1].revents)
            return;
        if (ready == 0) {
            m_endedHelper = true;
            kill(m_helper, SIGKILL);
            return;
        }
        char answer;
        const ssize_t size = recv(m_socket, &answer, 1, MSG_DONTWAIT);
        // The helper ended: the program hears of it on its own socket.
        if (size == 0 || (size < 0 && errno != EAGAIN && errno != EINTR))
            return;
    }
}
