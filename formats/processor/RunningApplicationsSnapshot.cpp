/*
 * Caches the source's name list under a mutex. The first question after construction or after
 * forget reads the source, and later questions answer from that copy until forget clears it.
 */
#include "RunningApplicationsSnapshot.h"

#include <algorithm>

RunningApplicationsSnapshot::RunningApplicationsSnapshot(std::shared_ptr<const RunningApplications> source)
    : m_source(std::move(source))
{
}

void RunningApplicationsSnapshot::forget()
{
    const std::lock_guard lock(m_mutex);
    m_names.reset();
}

const std::vector<std::string>& RunningApplicationsSnapshot::namesLocked() const
{
    // An empty list is cached too; only forget makes the source be read again.
    if (!m_names)
        m_names = m_source->names();
    return *m_names;
}

std::vector<std::string> RunningApplicationsSnapshot::names() const
{
    const std::lock_guard lock(m_mutex);
    return namesLocked();
}

std::optional<std::string> RunningApplicationsSnapshot::nameStartingWith(std::string_view prefix) const
{
    const std::lock_guard lock(m_mutex);
    const std::vector<std::string>& names = namesLocked();
    const auto found = std::find_if(names.begin(), names.end(), [prefix](const std::string& name) {
        return name.starts_with(prefix);
    });
    return found == names.end() ? std::nullopt : std::optional(*found);
}
