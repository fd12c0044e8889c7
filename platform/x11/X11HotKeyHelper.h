#pragma once

#include "platform/x11/hotkeys/HotKeyMessages.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

class QSocketNotifier;
class X11HotKeyHelperWatchdog;

// The hot-key helper process (vendrel-hotkeys), which holds the hot keys' freezing grabs
// on a connection of its own, and the socket to it. Its reports of key presses and
// releases reach the key handler from the event loop, never from inside a request.
class X11HotKeyHelper final {
public:
    using KeyHandler = std::function<void(const HotKeyMessages::Tell&)>;

    // Starts the helper; running() says whether it did. `ended` runs from the event loop
    // when the helper ends or stops answering; a helper that stops answering, stopped or
    // hung, is ended within a second, whatever the event loop is doing. One that waits
    // on the X server, held by another client's server grab, is waited for.
    X11HotKeyHelper(const std::string& program, KeyHandler keys, std::function<void()> ended);
    ~X11HotKeyHelper();
    X11HotKeyHelper(const X11HotKeyHelper&) = delete;
    X11HotKeyHelper& operator=(const X11HotKeyHelper&) = delete;

    bool running() const { return m_socket >= 0; }
    // It was ended for not answering.
    bool endedUnanswering() const { return m_endedUnanswering; }
    // Starts a helper ended for not answering again, unless that happened kMaxRestarts
    // times within kRestartWindow; running() says whether it runs.
    void restart();
    // Whether the helper got the key with every mask; nullopt when it stopped answering
    // meanwhile, after which it is no longer running.
    std::optional<bool> grab(std::uint8_t keycode, const std::vector<std::uint16_t>& masks);
    void ungrab(std::uint8_t keycode, const std::vector<std::uint16_t>& masks);
    // The last press reported was acted on.
    void handled();
    // The keyboard the last press froze may go.
    void release();

    static constexpr int kMaxRestarts = 5;
    static constexpr std::chrono::minutes kRestartWindow {10};

private:
    void start();
    bool send(HotKeyMessages::Request request, std::uint8_t keycode = 0, const std::vector<std::uint16_t>& masks = {});
    // Reads what has arrived: key reports wait for dispatch, an answer is kept. False
    // when the helper is gone or said something that cannot be read.
    bool receive();
    void dispatch();
    // The helper is ended and `ended` runs from the event loop.
    void end(bool unanswering = false);

    std::string m_program;
    KeyHandler m_keys;
    std::function<void()> m_ended;
    int m_socket = -1;
    pid_t m_pid = -1;
    std::unique_ptr<X11HotKeyHelperWatchdog> m_watchdog;
    bool m_endedUnanswering = false;
    std::deque<std::chrono::steady_clock::time_point> m_restarts;
    HotKeyMessages m_messages;
    std::deque<HotKeyMessages::Tell> m_reports;
    std::optional<HotKeyMessages::Reply> m_answer;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
