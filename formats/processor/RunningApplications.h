#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The applications running now, by the names a user knows them by.
class RunningApplications {
public:
    virtual ~RunningApplications() = default;
    virtual std::vector<std::string> names() const = 0;
    // The first name that starts with the prefix.
    virtual std::optional<std::string> nameStartingWith(std::string_view prefix) const;
};
