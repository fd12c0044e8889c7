#pragma once

#include "RunningApplications.h"

#include <memory>
#include <mutex>

// The running applications as the source named them at the first question since the
// last forget: one rendering asks as often as its template likes and reads them once.
class RunningApplicationsSnapshot final : public RunningApplications {
public:
    explicit RunningApplicationsSnapshot(std::shared_ptr<const RunningApplications> source);

    const std::shared_ptr<const RunningApplications>& source() const { return m_source; }
    // The next question reads the source again.
    void forget();

    std::vector<std::string> names() const override;
    std::optional<std::string> nameStartingWith(std::string_view prefix) const override;

private:
    // Guarded by m_mutex.
    const std::vector<std::string>& namesLocked() const;

    std::shared_ptr<const RunningApplications> m_source;
    mutable std::mutex m_mutex;
    mutable std::optional<std::vector<std::string>> m_names;
};
