#pragma once

#include <filesystem>
#include <map>
#include <string>

// Where the program's resources and helper programs are. An installed program uses only
// what lies beside its executable. The build tree writes a note beside each of its
// executables that names the resources and the helpers built there; it is read only when
// the executable lies in the folder the program was built in, so an installed program
// never looks for one and no note put beside it decides what it loads.
class ProgramFolders final {
public:
    static constexpr const char* kBuildTreeNote = "vendrel-build-tree";

    // The folders of the running executable.
    static const ProgramFolders& current();

    explicit ProgramFolders(const std::filesystem::path& executableDirectory);

    // Whether the folder is the build folder this program was built in, or lies in it.
    static bool liesInBuildFolder(const std::filesystem::path& directory);

    std::filesystem::path resources() const;
    // The helper program of that name, such as "vendrel-hotkeys"; empty when the build
    // tree built none.
    std::filesystem::path helper(const std::string& name) const;

private:
    std::filesystem::path m_executableDirectory;
    bool m_fromBuildTree = false;
    std::map<std::string, std::filesystem::path> m_buildTree;
};
