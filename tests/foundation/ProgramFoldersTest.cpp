/*
 * Checks how ProgramFolders locates its resources folder and helper programs from the folder that
 * holds the executable. An installed layout derives both from the prefix above bin, while a
 * program inside the build folder takes them from a note file beside it. A note placed beside an
 * installed program changes nothing.
 */
#include "foundation/ProgramFolders.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Compares paths textually: path is inside folder when the relative path exists and does not begin
// with "..". For example, /p/bin/x under /p gives bin/x, but /q/x gives ../q/x.
bool inside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

TEST(ProgramFolders, AnInstalledProgramUsesOnlyWhatLiesBesideIt)
{
    TemporaryFolder prefix;
    std::filesystem::create_directories(prefix / "bin");
    const ProgramFolders folders(prefix / "bin");

    EXPECT_EQ(folders.resources(), prefix / "share/vendrel/resources");
    EXPECT_EQ(folders.helper("vendrel-hotkeys").filename(), "vendrel-hotkeys");
    EXPECT_TRUE(inside(folders.helper("vendrel-hotkeys"), prefix.path()));
    EXPECT_TRUE(inside(folders.helper("vendrel-movie"), prefix.path()));
}

TEST(ProgramFolders, ANotePutBesideAnInstalledProgramDecidesNothing)
{
    TemporaryFolder prefix;
    std::filesystem::create_directories(prefix / "bin");
    // The note names folders outside the prefix, so results inside the prefix show it was ignored.
    std::ofstream(prefix / "bin" / ProgramFolders::kBuildTreeNote)
        << "resources=/elsewhere/resources\nvendrel-hotkeys=/elsewhere/vendrel-hotkeys\n";
    const ProgramFolders folders(prefix / "bin");

    EXPECT_FALSE(ProgramFolders::liesInBuildFolder(prefix / "bin"));
    EXPECT_EQ(folders.resources(), prefix / "share/vendrel/resources");
    EXPECT_TRUE(inside(folders.helper("vendrel-hotkeys"), prefix.path()));
}

TEST(ProgramFolders, AProgramInTheBuildTreeUsesWhatItsNoteNames)
{
    // This test program lies in the build folder, as a program built here does.
    const auto testFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    ASSERT_TRUE(ProgramFolders::liesInBuildFolder(testFolder));
    // The temporary folder is made inside the test binary's own folder, so it counts as part of
    // the build folder.
    TemporaryFolder build(testFolder);
    std::ofstream(build / ProgramFolders::kBuildTreeNote)
        << "resources=/source/resources\nvendrel-hotkeys=/build/platform/vendrel-hotkeys\nbroken line\n";
    const ProgramFolders folders(build.path());

    EXPECT_EQ(folders.resources(), "/source/resources");
    EXPECT_EQ(folders.helper("vendrel-hotkeys"), "/build/platform/vendrel-hotkeys");
    // A helper this build did not make is none, never one installed elsewhere.
    EXPECT_EQ(folders.helper("vendrel-movie"), "");
}

} // namespace
