/*
 * Resolves the folder of read-only resources on each call, in turn: a test override, a non-empty
 * VENDREL_RESOURCES, then the folder ProgramFolders finds; resource paths are built against that
 * folder.
 */
#include "Bundle.h"

#include "ProgramFolders.h"

#include <cstdlib>
#include <system_error>

namespace {

constexpr const char* kResourcesVariable = "VENDREL_RESOURCES";
constexpr const char* kVersion = VENDREL_VERSION;

} // namespace

Bundle& Bundle::main()
{
    static Bundle bundle;
    return bundle;
}

std::filesystem::path Bundle::resourceDirectory() const
{
    if (!m_override.empty())
        return m_override;
    if (const char* fromEnvironment = std::getenv(kResourcesVariable); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return ProgramFolders::current().resources();
}

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name, const std::string& extension) const
{
    // An empty extension leaves the name as it is: ("config", "") names "config", ("config",
    // "plist") names "config.plist".
    const auto path = resourceDirectory() / (extension.empty() ? name : name + "." + extension);
    std::error_code ec;
    // A missing path, a folder or a failed check all give nothing.
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    return path;
}

std::string Bundle::version() const
{
    return kVersion;
}

void Bundle::setResourceDirectory(std::filesystem::path directory)
{
    m_override = std::move(directory);
}
