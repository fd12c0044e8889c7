#pragma once

#include <filesystem>
#include <map>
#include <string>

// Where the program's resources and helper programs are. An installed program uses only
// what lies beside its executable. The build tree writes a note beside each of its
// executables that names the resources and the helpers built there; only a program
// started from the build tree finds one, so no path of the build machine decides what an
// installed program loads.
class ProgramFolders final {
public:
    static constexpr const char* kBuildTreeNote = "vendrel-build-tree";

    // The folders of the running executable.
    static const ProgramFolders& current();

    explicit ProgramFolders(const std::filesystem::path& executableDirectory);

    std::filesystem::path resources() const;
    // The helper program of that name, such as "vendrel-hotkeys"; empty when the build
    // tree built none.
    std::filesystem::path helper(const std::string& name) const;

private:
    std::filesystem::path m_executableDirectory;
    bool m_fromBuildTree = false;
    std::map<std::string, std::filesystem::path> m_buildTree;
};
