#pragma once

#include <chrono>
#include <optional>
#include <stop_token>

// While it lives, the renderings this thread runs stop at their next step once the
// token is asked to stop or the deadline has passed: they fail with "Rendering was
// stopped". Requests nest; the innermost one applies.
class MustacheStopRequest final {
public:
    using Clock = std::chrono::steady_clock;

    explicit MustacheStopRequest(std::stop_token token, std::optional<Clock::time_point> deadline = std::nullopt);
    ~MustacheStopRequest();
    MustacheStopRequest(const MustacheStopRequest&) = delete;
    MustacheStopRequest& operator=(const MustacheStopRequest&) = delete;

    bool stopRequested() const;
    // Whether the request in force on this thread asks to stop; false without one.
    static bool currentStopRequested();

private:
    std::stop_token m_token;
    std::optional<Clock::time_point> m_deadline;
    const MustacheStopRequest* m_previous;
};
