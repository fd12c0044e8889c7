/*
 * Test double for RunningApplications with a fixed, replaceable list of names that counts calls to
 * names().
 */
#pragma once

#include "formats/processor/RunningApplications.h"

#include <atomic>

// A list of running applications, counting how often it is read.
class FakeRunningApplications final : public RunningApplications {
public:
    explicit FakeRunningApplications(std::vector<std::string> names = {}) : m_names(std::move(names)) {}
    std::vector<std::string> names() const override
    {
        ++m_reads;
        return m_names;
    }
    void setNames(std::vector<std::string> names) { m_names = std::move(names); }
    int readCount() const { return m_reads; }

private:
    std::vector<std::string> m_names;
    // Mutable so the const names() can count, and atomic because a processor copy may read it on
    // another thread.
    mutable std::atomic<int> m_reads = 0;
};
