/*
 * Default prefix lookup: scans a fresh names() list and moves out the first match.
 */
#include "RunningApplications.h"

std::optional<std::string> RunningApplications::nameStartingWith(std::string_view prefix) const
{
    for (std::string& name : names()) {
        if (name.starts_with(prefix))
            return std::move(name);
    }
    return std::nullopt;
}
