/*
 * Checks that the bundle's resource folder exists, and otherwise writes one line naming that path.
 */
#include "app/launch/ResourcesCheck.h"

#include "foundation/Bundle.h"

#include <ostream>
#include <system_error>

namespace {

constexpr const char* kMissingMessage = "vendrel: the resources are missing: no folder ";

} // namespace

bool ResourcesCheck::passes(std::ostream& errors)
{
    const auto folder = Bundle::main().resourceDirectory();
    std::error_code ec;
    // The error_code overload never throws: a path that cannot be queried counts as missing.
    if (std::filesystem::is_directory(folder, ec))
        return true;
    errors << kMissingMessage << folder.string() << "\n" << std::flush;
    return false;
}
