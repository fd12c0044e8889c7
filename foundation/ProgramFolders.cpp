/*
 * Locates resources and helper programs relative to the running executable. The constructor reads
 * the build-tree note only when the executable's folder, or one above it, hashes to the build
 * folder's hash; otherwise the install layout beside the executable applies. resources() prefers a
 * note entry, while helper() uses only the note once it was opened.
 */
#include "ProgramFolders.h"

#include <cstdint>
#include <fstream>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* kResourcesEntry = "resources";
// Relative to the installed executable's folder, as the install lays them out.
constexpr const char* kInstalledResources = VENDREL_INSTALLED_RESOURCES;
constexpr const char* kInstalledHelpers = VENDREL_INSTALLED_HELPERS;

// FNV-1a. The build folder is kept only as this hash, so an installed program names no
// path of the build machine.
constexpr std::uint64_t folderHash(std::string_view path)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : path)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

constexpr std::uint64_t kBuildFolderHash = folderHash(VENDREL_BUILD_FOLDER);

std::filesystem::path executableDirectory()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives an empty folder, and the install paths built from it then come out
    // relative.
    return ec ? std::filesystem::path() : exe.parent_path();
}

} // namespace

const ProgramFolders& ProgramFolders::current()
{
    // The executable does not move while it runs: look once.
    static const ProgramFolders folders(executableDirectory());
    return folders;
}

ProgramFolders::ProgramFolders(const std::filesystem::path& executableDirectory)
    : m_executableDirectory(executableDirectory)
{
    if (!liesInBuildFolder(executableDirectory))
        return;
    // One "name=path" a line.
    std::ifstream note(executableDirectory / kBuildTreeNote);
    m_fromBuildTree = note.is_open();
    for (std::string line; std::getline(note, line);) {
        // Lines without '=' or starting with it are skipped; a later line with the same name
        // replaces an earlier one, and the path keeps everything after the first '='.
        if (const auto equals = line.find('='); equals != std::string::npos && equals > 0)
            m_buildTree[line.substr(0, equals)] = line.substr(equals + 1);
    }
}

bool ProgramFolders::liesInBuildFolder(const std::filesystem::path& directory)
{
    // Walks up from the normalized folder, comparing each ancestor's hash: /a/b/c checks /a/b/c,
    // /a/b, /a, then /, and stops at the root, whose parent is itself.
    for (auto folder = directory.lexically_normal();; folder = folder.parent_path()) {
        if (folderHash(folder.string()) == kBuildFolderHash)
            return true;
        if (folder == folder.parent_path())
            return false;
    }
}

std::filesystem::path ProgramFolders::resources() const
{
    if (const auto found = m_buildTree.find(kResourcesEntry); found != m_buildTree.end())
        return found->second;
    return (m_executableDirectory / kInstalledResources).lexically_normal();
}

std::filesystem::path ProgramFolders::helper(const std::string& name) const
{
    if (m_fromBuildTree) {
        const auto found = m_buildTree.find(name);
        return found != m_buildTree.end() ? found->second : std::filesystem::path();
    }
    return (m_executableDirectory / kInstalledHelpers / name).lexically_normal();
}
