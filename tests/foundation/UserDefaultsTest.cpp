/*
 * Tests a settings store that keeps key–value pairs in a property-list file, with registered
 * fallback values beneath the stored ones. Each test builds a UserDefaults on a path inside the
 * fixture's fresh TemporaryFolder. It drives the store through setters, observers, reloads and
 * synchronize calls, then checks both the values in memory and the file on disk, read back with
 * propertylist::readFile. Helper functions snapshot folders, fork children that run without
 * privileges or with little address space, fill a small file system, and kill savers mid-save, so
 * failure paths run without touching real settings. logging::Capture counts and matches the lines
 * the store logs during each scope.
 */
#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, because
// the stream then yields no characters.
std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lists names only, not paths, including dot-files, which is how leftover temporaries and aside
// copies show up. The list is not recursive.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    // Sorting makes the result independent of directory order, so tests can compare it against
    // fixed vectors.
    std::sort(files.begin(), files.end());
    return files;
}

// Where a save of a hard-linked `file` keeps its complete copy.
fs::path copyName(const fs::path& file)
{
    // The suffix is the inode number of whatever `file` names, so a copy name belongs to one
    // particular file. A file replaced by another inode gets another copy name.
    struct stat status {};
    ::stat(file.c_str(), &status);
    return file.parent_path() / (".settings.plist.complete-" + std::to_string(status.st_ino));
}

// Wraps one pair in a dictionary, the shape in which tests compare whole files.
Value oneValue(const std::string& key, Value value)
{
    return Value(Dictionary{{key, std::move(value)}});
}

// Each test gets its own TemporaryFolder, and everything in it is removed at teardown, so file()
// and link() never clash between tests.
class UserDefaultsTest : public ::testing::Test {
protected:
    // Only a path; neither the fixture nor this accessor creates the file.
    fs::path file() const { return m_folder / "settings.plist"; }
    // The second name, used by writeHardLinked and by checks that a save reached both names.
    fs::path link() const { return m_folder / "linked.plist"; }
    // The settings file holding `key`, with a second name.
    void writeHardLinked(const std::string& key, Value value) const
    {
        // The temporary ofstream is flushed and closed at the end of this statement, before the
        // link is made.
        std::ofstream(file()) << propertylist::writeXml(oneValue(key, std::move(value)));
        // create_hard_link throws if the second name already exists, so call this at most once per
        // test.
        fs::create_hard_link(file(), link());
    }
    // Throws or yields a non-dictionary if the file is unreadable; tests compare the result
    // against Value(Dictionary).
    Value fileContents() const { return propertylist::readFile(file()); }

    // Created before each test and removed with all its contents after it.
    TemporaryFolder m_folder;
};

// Registered values answer only while no stored value exists. isPresent covers both layers;
// isStored covers only the stored one.
TEST_F(UserDefaultsTest, RegisteredValuesLieBelowStoredOnes)
{
    UserDefaults defaults(file());
    defaults.registerDefaults(Dictionary{{"zoom", Value::integer(8)}, {"format", Value("hex")}});

    EXPECT_TRUE(defaults.isPresent("zoom"));
    EXPECT_FALSE(defaults.isStored("zoom"));
    // Nothing is stored yet, so the registered 8 answers.
    EXPECT_EQ(defaults.objectForKey("zoom"), Value::integer(8));
    EXPECT_FALSE(defaults.isPresent("unknown"));
    // An absent key yields a nil value rather than throwing.
    EXPECT_TRUE(defaults.objectForKey("unknown").isNil());

    defaults.setObject("zoom", Value::integer(12));
    EXPECT_TRUE(defaults.isStored("zoom"));
    // The stored 12 now hides the registered 8.
    EXPECT_EQ(defaults.integerForKey("zoom"), 12);

    defaults.removeObject("zoom");
    EXPECT_FALSE(defaults.isStored("zoom"));
    // Removing the stored value exposes the registered 8 again instead of clearing the key.
    EXPECT_EQ(defaults.integerForKey("zoom"), 8);

    // Only stored values reach the file.
    defaults.setObject("other", Value("x"));
    // The file holds only "other": registered values are never written, and the removed "zoom" is
    // gone.
    EXPECT_EQ(fileContents(), Value(Dictionary{{"other", Value("x")}}));
}

// Getters convert between kinds: "YES" reads as true, " 42" with its leading space as 42, "2.5" as
// 2.5, boolean true as 1, and integer 7 as true and as "7".
TEST_F(UserDefaultsTest, TypedGettersCoerceLikeTheOriginal)
{
    UserDefaults defaults(file());
    defaults.setObjects(Dictionary{{"yes", Value("YES")}, {"no", Value("no")}, {"count", Value(" 42")},
        {"ratio", Value("2.5")}, {"flag", Value::boolean(true)}, {"number", Value::integer(7)},
        {"list", Value(std::vector<Value>{Value("a")})}, {"map", Value(Dictionary{{"k", Value("v")}})},
        {"bytes", Value::data({1, 2})}});

    EXPECT_TRUE(defaults.boolForKey("yes"));
    // The fallback true is not used, because the string "no" converts to false.
    EXPECT_FALSE(defaults.boolForKey("no", true));
    EXPECT_EQ(defaults.integerForKey("count"), 42);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("ratio"), 2.5);
    // A boolean read as an integer gives 1.
    EXPECT_EQ(defaults.integerForKey("flag"), 1);
    EXPECT_TRUE(defaults.boolForKey("number"));
    EXPECT_EQ(defaults.stringForKey("number"), "7");
    EXPECT_EQ(defaults.stringForKey("yes"), "YES");

    // Kinds without the coercion, and absent keys, give the fallback.
    EXPECT_TRUE(defaults.boolForKey("list", true));
    // A dictionary has no integer form, so the fallback −1 comes back.
    EXPECT_EQ(defaults.integerForKey("map", -1), -1);
    // Data bytes have no number form either.
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("bytes", 0.5), 0.5);
    EXPECT_EQ(defaults.stringForKey("list", "fallback"), "fallback");
    EXPECT_EQ(defaults.integerForKey("absent", 3), 3);
    // arrayForKey gives the list itself, and for other kinds an empty vector, as the next check
    // shows.
    EXPECT_EQ(defaults.arrayForKey("list"), std::vector<Value>{Value("a")});
    EXPECT_TRUE(defaults.arrayForKey("map").empty());
    EXPECT_EQ(defaults.dictionaryForKey("map").get("k"), Value("v"));
    EXPECT_TRUE(defaults.dictionaryForKey("list").empty());
}

// Shows that missing parent folders are created on the first save. Keys are read back in insertion
// order (zeta, alpha, mid, which is not sorted) with non-ASCII text intact.
TEST_F(UserDefaultsTest, WritesPersistAndReadBackInOrder)
{
    {
        // Neither "created" nor "deeper" exists yet.
        UserDefaults defaults(fs::path(m_folder / "created" / "deeper" / "settings.plist"));
        defaults.setObject("k", Value::integer(1));
    }
    // The store was destroyed at the closing brace; the file exists by then.
    EXPECT_TRUE(fs::exists(m_folder / "created" / "deeper" / "settings.plist"));

    const Dictionary values{{"zeta", Value::real(0.25)}, {"alpha", Value("Grüße 😀")}, {"mid", Value::boolean(false)}};
    {
        UserDefaults defaults(file());
        // All three keys in one call, saved when this scope ends at the latest.
        defaults.setObjects(values);
    }
    UserDefaults again(file());
    // keys() must match insertion order, so order has to survive both writing and reading.
    EXPECT_EQ(again.storedValues().keys(), values.keys());
    EXPECT_EQ(Value(again.storedValues()), Value(values));
    // A stored false wins over the fallback true.
    EXPECT_FALSE(again.boolForKey("mid", true));
}

// The settings path is a symlink to a file elsewhere. The save must change the target and leave
// the link in place.
TEST_F(UserDefaultsTest, LinkedSettingsFileIsSavedThroughTheLink)
{
    const fs::path target = m_folder / "dotfiles" / "vendrel.plist";
    fs::create_directories(target.parent_path());
    std::ofstream(target) << propertylist::writeXml(Value(Dictionary{{"kept", Value::integer(1)}}));
    // The link holds an absolute path to the target.
    fs::create_symlink(target, file());

    UserDefaults defaults(file());
    EXPECT_EQ(defaults.integerForKey("kept"), 1);
    defaults.setObject("added", Value("x"));
    // Still a link, so the save did not replace it with a regular file.
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(propertylist::readFile(target),
        Value(Dictionary{{"kept", Value::integer(1)}, {"added", Value("x")}}));
}

// Covers a link to an unparsable target, and a dangling relative link, whose save creates the file
// it names.
TEST_F(UserDefaultsTest, ALinkStaysALinkWhenWhatItNamesIsUnreadableOrNotMadeYet)
{
    const fs::path dotfiles = m_folder / "dotfiles";
    fs::create_directories(dotfiles);
    std::ofstream(dotfiles / "vendrel.plist") << "not a plist";
    fs::create_symlink(dotfiles / "vendrel.plist", file());
    // Collects log lines from here to the end of the test; the unreadable target is logged, but
    // the test does not count lines.
    logging::Capture log;
    UserDefaults defaults(file());
    defaults.setObject("fresh", Value::integer(1));
    EXPECT_TRUE(fs::is_symlink(file()));
    // Only "fresh": nothing from the unparsable old contents was merged in.
    EXPECT_EQ(fileContents(), Value(Dictionary{{"fresh", Value::integer(1)}}));
    // Any name that extends "vendrel.plist" sorts after it, so back() is the entry beside the
    // rewritten target, and it must hold the old text unchanged.
    const auto named = filesIn(dotfiles);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(contents(dotfiles / named.back()), "not a plist");

    fs::remove(file());
    // A relative link is resolved from the folder holding it, here m_folder, and its target does
    // not exist yet.
    fs::create_symlink(fs::path("dotfiles") / "new.plist", file());
    UserDefaults again(file());
    again.setObject("made", Value::integer(2));
    EXPECT_TRUE(fs::is_symlink(file()));
    // The save created the target through the dangling link.
    EXPECT_EQ(propertylist::readFile(dotfiles / "new.plist"), Value(Dictionary{{"made", Value::integer(2)}}));
}

// Every entry below the folder with its kind, the text of each link and the contents
// of each regular file.
std::string snapshot(const fs::path& folder)
{
    // Sorted below, so the snapshot does not depend on iteration order.
    std::vector<std::string> entries;
    // Errors such as a link loop go into ec instead of throwing, so taking a snapshot never aborts
    // the test.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        // symlink_status reports the link itself rather than what it names. The kind is written as
        // its integer value.
        std::string line = entry.path().lexically_relative(folder).string() + " "
            + std::to_string(static_cast<int>(entry.symlink_status().type()));
        // Links are recorded by their text and never followed, so a loop or a dangling link still
        // gives a stable line.
        if (entry.is_symlink())
            line += " -> " + fs::read_symlink(entry.path()).string();
        else if (entry.symlink_status().type() == fs::file_type::regular)
            line += " " + contents(entry.path());
        entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const std::string& line : entries)
        text += line + "\n";
    return text;
}

// A device node of our own (the null device's numbers) where the system lets us make
// one, else a link to the null device itself, which only root could rename.
fs::path deviceIn(const fs::path& folder)
{
    // mknod of a character device usually needs privilege. When it fails, the caller links to
    // /dev/null instead.
    const fs::path node = folder / "device";
    // Returns the node made here or /dev/null; either way the caller links settings.plist to it.
    return ::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 ? node : fs::path("/dev/null");
}

// A settings path whose final target is not a regular file is never saved through. The folder
// stays exactly as it was, the value stays in memory, and one log line explains it.
TEST_F(UserDefaultsTest, APathToAnythingButARegularFileIsLeftAsItIs)
{
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> cases{
        {"a link to a directory holding a file", [](const fs::path& folder) {
             fs::create_directory(folder / "dotfiles");
             std::ofstream(folder / "dotfiles" / "notes.txt") << "mine";
             fs::create_directory_symlink("dotfiles", folder / "settings.plist");
         }},
        {"a named pipe", [](const fs::path& folder) {
             ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
             fs::create_symlink("pipe", folder / "settings.plist");
         }},
        {"a link loop", [](const fs::path& folder) {
             fs::create_symlink("other", folder / "settings.plist");
             fs::create_symlink("settings.plist", folder / "other");
         }},
        {"a device", [](const fs::path& folder) { fs::create_symlink(deviceIn(folder), folder / "settings.plist"); }},
    };
    // Each case gets its own TemporaryFolder so setups never clash, and SCOPED_TRACE names the
    // failing case.
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        TemporaryFolder folder;
        make(folder.path());
        // Taken before the store exists and compared after it is destroyed, so any save made at
        // destruction is covered too.
        const std::string before = snapshot(folder.path());
        logging::Capture log;
        {
            UserDefaults defaults(folder / "settings.plist");
            defaults.setObject("picked", Value("00FF00FF"));
            // The refused save reports false from synchronize.
            EXPECT_FALSE(defaults.synchronize());
            EXPECT_EQ(defaults.objectForKey("picked"), Value("00FF00FF")) << "kept in memory";
        }
        EXPECT_EQ(snapshot(folder.path()), before);
        // In the /dev/null fallback, the system's device must still be a character device, neither
        // replaced nor renamed.
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
        // One line, although setObject and synchronize both tried to save, so the refusal is
        // logged once.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("left as it is"));
    }
}

// A regular file that becomes a link to a directory while the store runs. Saves are refused until
// the path is free again.
TEST_F(UserDefaultsTest, ARegularFileThatBecomesALinkToADirectoryIsLeftAsItIs)
{
    UserDefaults defaults(file());
    defaults.setObject("mine", Value::integer(1));
    fs::create_directory(m_folder / "dotfiles");
    std::ofstream(m_folder / "dotfiles" / "notes.txt") << "mine";
    fs::remove(file());
    fs::create_directory_symlink("dotfiles", file());
    const std::string before = snapshot(m_folder.path());

    // Reading what now lies at the path finds no file, yet the value "mine" kept in memory
    // survives.
    defaults.readOutsideChanges();
    defaults.setObject("more", Value::integer(2));
    // "more" was not written anywhere; the directory, its notes and the link are unchanged.
    EXPECT_EQ(snapshot(m_folder.path()), before);
    EXPECT_EQ(defaults.objectForKey("mine"), Value::integer(1));

    // Once the user puts a file back, saves reach it again.
    fs::remove(file());
    // With nothing at the path, the save creates a regular file holding both values kept in
    // memory.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(fileContents(), (Value(Dictionary{{"mine", Value::integer(1)}, {"more", Value::integer(2)}})));
}

// With persistence off, nothing on disk is touched, synchronize fails with a message, and turning
// persistence back on saves what memory holds.
TEST_F(UserDefaultsTest, NonPersistentDomainNeverTouchesTheFile)
{
    // The unparsable file provides the one expected log line.
    std::ofstream(file()) << "not a plist";
    logging::Capture log;
    UserDefaults defaults(file());
    defaults.setPersistent(false);
    defaults.setObject("k", Value("memory"));
    EXPECT_EQ(defaults.stringForKey("k"), "memory");

    Error error;
    EXPECT_FALSE(defaults.synchronize(&error));
    // The test expects this exact message text.
    EXPECT_EQ(error.message, "The settings are kept in memory only");
    EXPECT_EQ(contents(file()), "not a plist");
    // No aside copy and no temporaries.
    EXPECT_EQ(filesIn(m_folder.path()), std::vector<std::string>{"settings.plist"});
    EXPECT_EQ(log.lines().size(), 1u) << "only the unreadable file is logged";

    defaults.setPersistent(true);
    // The first save after re-enabling replaces the unparsable file with the values from memory.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(fileContents(), Value(Dictionary{{"k", Value("memory")}}));
}

// Values that cannot be written make the setter throw Exception and change neither memory nor the
// file. setObjects is all-or-nothing, since "fine" is refused along with "bad".
TEST_F(UserDefaultsTest, ValuesWithoutAPropertyListFormAreRefused)
{
    UserDefaults defaults(file());
    defaults.setObject("kept", Value::integer(1));
    // A null value has no property-list form.
    EXPECT_THROW(defaults.setObject("bad", Value::null()), Exception);
    EXPECT_THROW(defaults.setObjects(Dictionary{{"fine", Value("x")},
                     {"bad", Value(std::vector<Value>{Value::null()})}}),
        Exception);
    // Values of writable kinds that the file still cannot hold would block every later save.
    EXPECT_THROW(defaults.setObject("far", Value::date(1e12)), Exception);
    // The explicit length 3 keeps the embedded NUL in the string; the constructor would otherwise
    // stop at it.
    EXPECT_THROW(defaults.setObject("nul", Value(std::string("a\0b", 3))), Exception);
    // Neither "fine" nor any refused key made it into memory.
    EXPECT_EQ(Value(defaults.storedValues()), Value(Dictionary{{"kept", Value::integer(1)}}));
    // The file matches memory, so nothing refused reached disk.
    EXPECT_EQ(fileContents(), Value(defaults.storedValues()));
    // A later save still succeeds, so no refused value lingers to block it.
    defaults.setObject("later", Value("saved"));
    EXPECT_EQ(fileContents().dictionary()->get("later"), Value("saved"));
}

// Observers run synchronously inside each write. Per-key observers run before those for all keys,
// and the change notification is posted once per call.
TEST_F(UserDefaultsTest, ObserversHearEveryWriteBeforeItReturns)
{
    // The registered 8 is what per-key observers report once "zoom" is removed.
    UserDefaults defaults(file());
    defaults.registerDefaults(Dictionary{{"zoom", Value::integer(8)}});
    std::vector<std::string> calls;
    // observe calls back at once with the current value, which is the registered 8.
    const auto perKey = defaults.observe("zoom", [&](const std::string& key, const Value& value) {
        calls.push_back("key:" + key + "=" + value.description());
    });
    EXPECT_EQ(calls, std::vector<std::string>{"key:zoom=8"});
    // Calls after each later write; unlike observe, no call is expected right away.
    defaults.observeAll([&](const std::string& key, const Value& value) {
        calls.push_back("all:" + key + "=" + value.description());
    });
    int posted = 0;
    // Filtered on this store as sender. The observer captures locals, so it is removed at the end
    // of the test.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        UserDefaults::kDidChangeNotification, [&](const NotificationCenter::Notification&) { ++posted; }, &defaults);

    calls.clear();
    // Per-key observers first, then those for all keys: "key:zoom=4", then "all:zoom=4".
    defaults.setObject("zoom", Value::integer(4));
    EXPECT_EQ(calls, (std::vector<std::string>{"key:zoom=4", "all:zoom=4"}));
    EXPECT_EQ(posted, 1);

    calls.clear();
    // Removing a stored key reports the registered value 8 that now shows through.
    defaults.removeObject("zoom");
    defaults.setObject("other", Value("x"));
    EXPECT_EQ(calls, (std::vector<std::string>{"key:zoom=8", "all:zoom=8", "all:other=x"}));
    // Two more calls, two more posts: 1 + 2 = 3.
    EXPECT_EQ(posted, 3);

    calls.clear();
    // Only the all-keys observer remains.
    defaults.removeObserver(perKey);
    // Two keys in one call give two callbacks but a single post, 3 → 4.
    defaults.setObjects(Dictionary{{"zoom", Value::integer(2)}, {"other", Value("y")}});
    EXPECT_EQ(calls, (std::vector<std::string>{"all:zoom=2", "all:other=y"}));
    EXPECT_EQ(posted, 4);
    // The default center outlives this test, so its observer must go before the captured locals
    // do.
    NotificationCenter::defaultCenter().removeObserver(token);
}

// By the time an observer runs, the value is already on disk. An observer may write to the same
// store from inside its callback.
TEST_F(UserDefaultsTest, ObserversSeeTheFileAlreadyWrittenAndMayWriteInTurn)
{
    UserDefaults defaults(file());
    std::vector<std::string> seen;
    defaults.observe("source", [&](const std::string&, const Value& value) {
        // observe calls back immediately with the unset source's nil value, so that call is
        // skipped.
        if (value.isNil())
            return;
        // Read from disk inside the callback: the file must already hold "a".
        seen.push_back(fileContents().dictionary()->get("source").description());
        // A nested write from inside the callback; it is saved too, as the last check shows.
        defaults.setObject("derived", Value(*value.string() + "!"));
    });
    defaults.setObject("source", Value("a"));
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    EXPECT_EQ(defaults.stringForKey("derived"), "a!");
    EXPECT_EQ(fileContents().dictionary()->get("derived"), Value("a!"));
}

// reload reports only the keys whose values differ between memory and the file: "same" is not
// reported, and a removed key reports nil.
TEST_F(UserDefaultsTest, ReloadTellsObserversOfChangedKeys)
{
    UserDefaults defaults(file());
    defaults.setObjects(Dictionary{{"same", Value::integer(1)}, {"changes", Value::integer(1)}, {"goes", Value("x")}});
    // A second store on the same file starts from what the first saved.
    UserDefaults other(file());
    // A nil Value in setObjects removes "goes", which the reload then reports as "(null)".
    other.setObjects(Dictionary{{"changes", Value::integer(2)}, {"goes", Value()}, {"comes", Value("new")}});

    std::vector<std::string> changed;
    defaults.observeAll([&](const std::string& key, const Value& value) { changed.push_back(key + "=" + value.description()); });
    // The observer was added after the first save, so only differences found by this reload reach
    // it.
    defaults.reload();
    EXPECT_EQ(changed, (std::vector<std::string>{"changes=2", "goes=(null)", "comes=new"}));
}

// An unparsable file is logged and left untouched until the first save. That save renames it to a
// timestamped aside name once and writes fresh settings.
TEST_F(UserDefaultsTest, CorruptFileIsKeptUntilTheFirstSaveMovesItAside)
{
    const std::string garbage = "<?xml version=\"1.0\"?><plist><dict><key>broken";
    std::ofstream(file()) << garbage;

    logging::Capture log;
    UserDefaults defaults(file());
    EXPECT_TRUE(defaults.storedValues().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    // The log line names the file's full path.
    EXPECT_NE(log.lines().front().find(file().string()), std::string::npos);
    // A run that saves nothing leaves the file exactly as it was.
    ASSERT_EQ(filesIn(m_folder.path()), (std::vector<std::string>{"settings.plist"}));
    EXPECT_EQ(contents(file()), garbage);

    defaults.setObject("fresh", Value::integer(1));
    const auto files = filesIn(m_folder.path());
    ASSERT_EQ(files.size(), 2u);
    // Exactly two names, so the aside is whichever is not the settings file.
    const std::string aside = files.front() == "settings.plist" ? files.back() : files.front();
    // An rfind from position 0 that returns 0 means the name starts with the prefix.
    EXPECT_EQ(aside.rfind("settings.plist.corrupt-", 0), 0u) << aside;
    // Only the length is checked against the pattern: a timestamp of the same width, without a
    // uniqueness suffix.
    EXPECT_EQ(aside.size(), std::string("settings.plist.corrupt-YYYYmmdd-HHMMSS").size()) << aside;
    EXPECT_EQ(contents(m_folder / aside), garbage);
    // The last log line names the aside file.
    EXPECT_NE(log.lines().back().find(aside), std::string::npos);
    EXPECT_EQ(fileContents(), Value(Dictionary{{"fresh", Value::integer(1)}}));

    defaults.setObject("more", Value::integer(2));
    // A second save makes no second aside.
    EXPECT_EQ(filesIn(m_folder.path()).size(), 2u) << "the aside file is made once";
    EXPECT_EQ(contents(m_folder / aside), garbage);
}

// A property list whose root is an array counts as corrupt. Two corrupt files within the same
// second still get separate aside names.
TEST_F(UserDefaultsTest, FileWhoseRootIsNotADictionaryIsMovedAside)
{
    const std::string array = propertylist::writeXml(Value(std::vector<Value>{Value("not settings")}));
    std::ofstream(file()) << array;
    UserDefaults first(file());
    EXPECT_TRUE(first.storedValues().empty());
    // Succeeds: the array file is moved aside and settings are written.
    EXPECT_TRUE(first.synchronize());
    // A second corrupt file in the same second gets a name of its own.
    std::ofstream(file()) << "garbage";
    UserDefaults second(file());
    EXPECT_TRUE(second.storedValues().empty());
    EXPECT_TRUE(second.synchronize());

    std::vector<std::string> asideContents;
    for (const auto& name : filesIn(m_folder.path())) {
        if (name != "settings.plist")
            asideContents.push_back(contents(m_folder / name));
    }
    // Names do not tell which aside is which, so contents are sorted: the XML starts with '<',
    // which sorts before 'g', so the array comes first.
    std::sort(asideContents.begin(), asideContents.end());
    EXPECT_EQ(asideContents, (std::vector<std::string>{array, "garbage"}));
}

// When the folder cannot be made, writes still reach memory and observers, repeated failures log
// once, and synchronize reports the store's error domain.
TEST_F(UserDefaultsTest, UnwritableFolderKeepsValuesInMemory)
{
    // A folder below a regular file cannot be created, even by root.
    std::ofstream(m_folder / "plain-file") << "x";
    // Creating "sub" under a regular file fails.
    UserDefaults defaults(m_folder / "plain-file" / "sub" / "settings.plist");

    logging::Capture log;
    int notified = 0;
    defaults.observeAll([&](const std::string&, const Value&) { ++notified; });
    defaults.setObject("k", Value("kept"));
    defaults.setObject("k2", Value("also kept"));
    // Observers hear both writes although neither was saved.
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(defaults.stringForKey("k"), "kept");
    EXPECT_EQ(defaults.stringForKey("k2"), "also kept");
    ASSERT_EQ(log.lines().size(), 1u) << "a run of failures is logged once";

    Error error;
    EXPECT_FALSE(defaults.synchronize(&error));
    // kErrorDomain identifies errors from this store.
    EXPECT_EQ(error.domain, UserDefaults::kErrorDomain);
    EXPECT_FALSE(error.message.empty());
}

// Two stores on one file: each save keeps the other's keys, and the later value of a shared key
// wins.
TEST_F(UserDefaultsTest, TwoWritersKeepEachOthersKeysAndTheLaterValueOfAKey)
{
    UserDefaults first(file());
    UserDefaults second(file());
    first.setObject("from", Value("first"));
    EXPECT_EQ(fileContents(), Value(Dictionary{{"from", Value("first")}}));
    second.setObject("other", Value("second"));
    EXPECT_EQ(fileContents(), (Value(Dictionary{{"from", Value("first")}, {"other", Value("second")}})));
    std::vector<std::string> heard;
    // Added after both earlier saves, so it hears only what the next save brings.
    first.observeAll([&heard](const std::string& key, const Value&) { heard.push_back(key); });
    // This save reads the file first, picks up "other" from the second store and reports it along
    // with "from".
    first.setObject("from", Value("first again"));
    EXPECT_EQ(fileContents(), (Value(Dictionary{{"from", Value("first again")}, {"other", Value("second")}})));
    EXPECT_EQ(first.objectForKey("other"), Value("second"));
    EXPECT_EQ(heard, (std::vector<std::string>{"from", "other"}));

    for (int i = 0; i < 50; ++i) {
        (i % 2 ? first : second).setObject("n", Value::integer(i));
        const Value onDisk = fileContents();
        // Every read in between sees a whole dictionary, never a partial file.
        ASSERT_TRUE(onDisk.isDictionary()) << "after write " << i;
        EXPECT_EQ(onDisk.dictionary()->get("n"), Value::integer(i));
    }
    // No temporary file is left behind.
    EXPECT_EQ(filesIn(m_folder.path()), std::vector<std::string>{"settings.plist"});
}

// Renames `edit` over `file` once a save has begun writing its temporary file.
std::thread renameIntoTheSave(const fs::path& edit, const fs::path& file)
{
    // The thread captures copies of both paths, so it does not depend on the caller's objects.
    return std::thread([edit, file] {
        const auto saving = [&file] {
            // A save in progress shows up as a dot-file with the saving prefix in the same folder.
            return std::ranges::any_of(fs::directory_iterator(file.parent_path()), [](const fs::directory_entry& entry) {
                return entry.path().filename().string().starts_with(".settings.plist.saving-");
            });
        };
        // Spins until such a file exists; join in the caller waits for the rename.
        while (!saving())
            std::this_thread::yield();
        // rename replaces `file` in one step while the save is still writing its temporary file.
        fs::rename(edit, file);
    });
}

// Another program renames an edit over the file while a save is writing. The edit's key must end
// up in memory and on disk, together with the value just saved.
TEST_F(UserDefaultsTest, AnOutsideEditRenamedOverTheFileDuringALongSaveIsReadInAndKept)
{
    // A save of this much takes a while.
    const Value large(std::string(26 << 20, 'x'));
    // 26 << 20 = 27,262,976 bytes of text, so each save lasts long enough for the rename to land
    // inside it.
    UserDefaults defaults(file());
    defaults.setObject("large", large);
    const fs::path edit = m_folder / "edit.plist";
    // Each round's edit has "mine" at its value from before the save (round − 1) and a new
    // "theirs".
    for (int round = 0; round < 3; ++round) {
        // Another program edits the file as it was before the save.
        std::ofstream(edit) << propertylist::writeXml(Value(Dictionary{
            {"large", large}, {"mine", Value::integer(round - 1)}, {"theirs", Value::integer(round)}}));
        std::thread outside = renameIntoTheSave(edit, file());
        // The save runs while the thread renames the edit over the file.
        defaults.setObject("mine", Value::integer(round));
        outside.join();
        // Reads whatever the rename left behind.
        defaults.readOutsideChanges();
        EXPECT_EQ(defaults.objectForKey("theirs"), Value::integer(round));
        // The outside value reached the file as well as memory.
        EXPECT_EQ(fileContents().dictionary()->get("theirs"), Value::integer(round));
        // The value saved during the rename survives, rather than the edit's round − 1.
        EXPECT_EQ(defaults.objectForKey("mine"), Value::integer(round));
    }
}

// A huge file whose modification time keeps changing: the save may read it again at most once,
// then gives up with a log line, keeping the value in memory.
TEST_F(UserDefaultsTest, ASaveOfALargeFileAnotherProgramKeepsWritingGivesUpWithoutReadingItAgainAndAgain)
{
    // A million array entries make reading the file slow.
    UserDefaults defaults(file());
    // Entries enough that reading them in takes a while.
    defaults.setObject("HistoryColors", Value(std::vector<Value>(1'000'000, Value("FFAA0011"))));
    std::atomic<bool> changing = true;
    std::thread outside([&] {
        while (changing) {
            ::utimensat(AT_FDCWD, file().c_str(), nullptr, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    logging::Capture log;
    defaults.setObject("mine", Value::integer(1));
    changing = false;
    outside.join();
    // Counts how often the store logged that it re-read the file.
    const auto reads = std::ranges::count_if(log.lines(), [](const std::string& line) {
        return line.find("changed outside the program") != std::string::npos;
    });
    EXPECT_LE(reads, 1);
    EXPECT_TRUE(log.contains("another program is still writing it"));
    EXPECT_EQ(defaults.objectForKey("mine"), Value::integer(1));
}

// The id of a process that has ended.
pid_t endedProcess()
{
    // The child exits at once, and waitpid reaps it, so the returned id no longer names a running
    // process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A save removes leftover temporaries whose process has ended and a copy that belongs to no
// current file. Everything else stays.
TEST_F(UserDefaultsTest, TemporariesLeftByEndedSaversAreRemovedByTheNextSave)
{
    const std::string stale = ".settings.plist.saving-" + std::to_string(endedProcess()) + "-Ab12Cd";
    // Process 1 is always running on Linux, so this temporary must stay.
    const std::string live = ".settings.plist.saving-1-Ab12Cd";
    // The copy of an unfinished save of a file since replaced.
    const std::string staleCopy = ".settings.plist.complete-1";
    for (const std::string& name : {stale, live, staleCopy, std::string(".settings.plist.backup"), std::string("notes.txt")})
        std::ofstream(m_folder / name) << "partial";

    // Command-line mode removes nothing.
    UserDefaults readOnly(file());
    readOnly.setPersistent(false);
    readOnly.setObject("k", Value::integer(1));
    // The non-persistent store removed nothing and created no file: still the 5 planted.
    EXPECT_EQ(filesIn(m_folder.path()).size(), 5u);

    UserDefaults defaults(file());
    defaults.setObject("k", Value::integer(1));
    // Sorted names: '.' sorts before letters, and "backup" sorts before "saving".
    EXPECT_EQ(filesIn(m_folder.path()),
        (std::vector<std::string>{".settings.plist.backup", live, "notes.txt", "settings.plist"}));
}

// A save of a hard-linked file keeps both names on one inode and keeps the mode. A save of a
// single file keeps its mode too.
TEST_F(UserDefaultsTest, SaveKeepsTheFilesPermissionsAndHardLinks)
{
    std::ofstream(file()) << propertylist::writeXml(Value(Dictionary{{"old", Value::integer(1)}}));
    // Mode 0644.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const fs::path link = m_folder / "linked.plist";
    fs::create_hard_link(file(), link);

    UserDefaults defaults(file());
    defaults.setObject("new", Value::integer(2));
    const Value expected(Dictionary{{"old", Value::integer(1)}, {"new", Value::integer(2)}});
    EXPECT_EQ(fileContents(), expected);
    EXPECT_EQ(propertylist::readFile(link), expected);
    // Both names still share one inode.
    EXPECT_EQ(fs::hard_link_count(file()), 2u);
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    // A single file, renamed over, keeps its mode too.
    fs::remove(link);
    // Mode 0640 for the single-file case.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    defaults.setObject("newer", Value::integer(3));
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // No temporary is left after the rename.
    EXPECT_EQ(filesIn(m_folder.path()), std::vector<std::string>{"settings.plist"});
}

// A hard-linked settings file saved again and again by a child process that is killed
// at a random moment of a save.
class KilledSaves {
public:
    // The key each save changes, so that every save rewrites the file.
    static constexpr const char* kChanging = "changing";

    // Sets up the linked file, then times three saves from this process.
    explicit KilledSaves(fs::path file)
        : m_file(std::move(file))
    {
        restore();
        // The quickest of a few saves: a slow disk now and then must not spread the kills thin.
        UserDefaults defaults(m_file);
        // Starting from the maximum lets the first measured save become the minimum.
        m_saveTime = std::chrono::steady_clock::duration::max();
        for (int save = 0; save < 3; ++save) {
            const auto start = std::chrono::steady_clock::now();
            defaults.setObject(kChanging, Value(std::string()));
            m_saveTime = std::min(m_saveTime, std::chrono::steady_clock::now() - start);
        }
    }

    // Both names hold the settings again, as one file.
    void restore()
    {
        // fs::remove returns false for a missing name instead of throwing, so this also works on
        // the first call.
        for (const fs::path& name : {m_file, link()})
            fs::remove(name);
        // A new store on an empty path, so the file holds exactly these two keys.
        UserDefaults defaults(m_file);
        // The value that changes lies first, so a torn save leaves a file that no longer parses.
        defaults.setObject(kChanging, Value(std::string()));
        defaults.setObject("HistoryColors", history());
        // The second name is added after the saves, so both names share the freshly written file.
        fs::create_hard_link(m_file, link());
    }

    // Whether a start after the kill read every setting.
    bool killOneAndStart()
    {
        // The pipe lets the parent start timing only after the child's store has read the file.
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        const pid_t child = ::fork();
        if (child == 0) {
            // The child saves forever and is only ever killed, so it never returns into the test.
            UserDefaults defaults(m_file);
            // One byte tells the parent that the store is constructed.
            [[maybe_unused]] const ssize_t told = ::write(ready[1], "", 1);
            // Values cycle through lengths 0 to 63 (n % 64), so each save really changes the file.
            for (std::size_t n = 1;; ++n)
                defaults.setObject(kChanging, Value(std::string(n % 64, 'x')));
        }
        char byte = 0;
        // Blocks until the child's byte arrives, or returns 0 if the child died first.
        [[maybe_unused]] const ssize_t heard = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        // Over several saves: a fresh child saves slower than the parent did.
        std::uniform_int_distribution<long long> moment(0, 10 * m_saveTime.count());
        // Uniform over 0 to 10 quickest saves. For example, with a 3 ms quickest save, the kill
        // lands somewhere in the first 30 ms.
        std::this_thread::sleep_for(std::chrono::steady_clock::duration(moment(m_random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Start a new store as a program would after a crash.
        logging::Capture log;
        const UserDefaults started(m_file);
        // Passes only if nothing failed to read, the large history survived, the changing key
        // exists, and both names still share one inode.
        return !log.contains("Could not read") && started.objectForKey("HistoryColors") == history()
            && started.isStored(kChanging) && fs::hard_link_count(m_file) == 2;
    }

private:
    // The same name that writeHardLinked and link() use in the fixture.
    fs::path link() const { return m_file.parent_path() / "linked.plist"; }
    // Colours enough that a save takes a while.
    static Value history() { return Value(std::vector<Value>(5000, Value("FFAA0011"))); }

    // The settings file; link() derives the second name from it.
    fs::path m_file;
    // The quickest save measured in the constructor; it scales the random kill moment.
    std::chrono::steady_clock::duration m_saveTime{};
    // Seeded once per object from the system's random device.
    std::mt19937 m_random{std::random_device{}()};
};

// Any of 200 kills at random moments must leave the next start with all settings and the hard link
// intact.
TEST_F(UserDefaultsTest, AKillAtAnyMomentOfASaveOfAHardLinkedFileNeverLosesItsSettings)
{
    KilledSaves saves(file());
    int lost = 0;
    for (int kill = 0; kill < 200; ++kill) {
        // A round that passes leaves the file as is for the next kill.
        if (saves.killOneAndStart())
            continue;
        ++lost;
        // After a loss, both names are rebuilt so later rounds test from a sound file.
        saves.restore();
    }
    EXPECT_EQ(lost, 0) << "of 200 kills";
}

// Used as both user and group id when root drops its privileges.
constexpr uid_t kNobody = 65534;

// Runs `check` as an unprivileged user (root reads every file), in a child process;
// true when it returned true.
bool passesWithoutPrivileges(const std::function<bool()>& check)
{
    // Without root, permission checks already apply, so the check runs in this process.
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child == 0) {
        // setgid must come first: once setuid drops root, changing the group is no longer allowed.
        const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Passes only on a normal exit with status 0; a crash or a signal counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Leaves `free` bytes free on the file system of `folder`.
void fillUpTo(const fs::path& folder, std::uintmax_t free)
{
    // A single filler file per folder, replaced on each call.
    const fs::path filler = folder / "filler";
    // Removing the old filler first lets its space count as available.
    fs::remove(filler);
    struct statvfs status {};
    ::statvfs(folder.c_str(), &status);
    // Bytes available to unprivileged users: free blocks times fragment size.
    const auto available = static_cast<std::uintmax_t>(status.f_bavail) * status.f_frsize;
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // fallocate reserves the blocks. For example, 1000 KiB available and 700 KiB wanted free gives
    // a 300 KiB filler.
    ASSERT_EQ(::fallocate(fd, 0, 0, static_cast<off_t>(available - free)), 0);
    ::close(fd);
}

// On a full disk, a hard-linked file is either rewritten whole or left untouched, never
// half-written. A failed value stays in memory for the next save.
TEST_F(UserDefaultsTest, AFullDiskNeverTearsAHardLinkedFile)
{
    const fs::path disk = m_folder / "disk";
    fs::create_directory(disk);
    // Mounting needs privilege; without it the test is skipped.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
    // Works as a scope guard: the lazy detach runs at scope end, even after a failed assertion.
    const std::unique_ptr<const char, void (*)(const char*)> unmount(disk.c_str(), [](const char* path) {
        ::umount2(path, MNT_DETACH);
    });
    const fs::path file = disk / "settings.plist";
    UserDefaults defaults(file);
    // 400 << 10 = 409,600 bytes.
    defaults.setObject("text", Value(std::string(400 << 10, 'a')));
    fs::create_hard_link(file, disk / "linked.plist");
    // Lets the store see the file as it is after the link was added.
    defaults.readOutsideChanges();
    logging::Capture log;

    // Room for a copy of the grown file, but not for the file to grow beside it: the
    // file comes first and is saved without the copy.
    const Value grown(std::string(600 << 10, 'b'));
    // 700 KiB free: enough for the 600 KiB value once, not for a copy beside the grown file.
    fillUpTo(disk, (700 << 10));
    defaults.setObject("text", grown);
    // The grown value reached the file through both names.
    EXPECT_EQ(propertylist::readFile(disk / "linked.plist"), oneValue("text", grown));
    // One line, about saving without the copy.
    EXPECT_EQ(log.lines().size(), 1u);

    // No room to grow at all: the save fails before the file is touched.
    fillUpTo(disk, 100 << 10);
    Error error;
    // 800 KiB cannot fit in 100 KiB, so the call returns false with an error.
    EXPECT_FALSE(defaults.setObjects(Dictionary{{"text", Value(std::string(800 << 10, 'c'))}}, &error));
    defaults.readOutsideChanges();
    // The file still holds the 600 KiB value, untouched by the failed save.
    EXPECT_EQ(propertylist::readFile(disk / "linked.plist"), oneValue("text", grown));

    fs::remove(disk / "filler");
    defaults.setObject("more", Value::integer(1));
    // Once space is back, the refused 800 KiB value is saved with "more", so it was kept in
    // memory.
    EXPECT_EQ(propertylist::readFile(disk / "linked.plist"),
        Value(Dictionary{{"text", Value(std::string(800 << 10, 'c'))}, {"more", Value::integer(1)}}));
    // Both names still share one inode.
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(filesIn(disk), (std::vector<std::string>{"linked.plist", "settings.plist"}));
    EXPECT_FALSE(log.contains("Could not read"));
}

// At start, the store picks the newer of the file and its complete copy. A marked, half-rewritten
// file loses to the copy, while a later edit wins over it.
TEST_F(UserDefaultsTest, AStartAfterACutOffSaveReadsTheLaterOfTheFileAndItsCopy)
{
    writeHardLinked("k", Value("old"));
    // Each call constructs a fresh store, so the value comes from a start.
    const auto started = [this] { return UserDefaults(file()).objectForKey("k"); };
    // Cut off before the file was rewritten: the copy is newer.
    std::ofstream(copyName(file())) << propertylist::writeXml(oneValue("k", Value("saved")));
    EXPECT_EQ(started(), Value("saved"));
    // Cut off midway: the rewrite marks the file until it is done. A running program
    // that failed so does not take the file for an outside edit either.
    UserDefaults running(file());
    // Opening with in|out does not truncate; the first byte becomes NUL and the file no longer
    // parses.
    std::fstream(file(), std::ios::in | std::ios::out | std::ios::binary).put('\0');
    EXPECT_EQ(started(), Value("saved"));
    logging::Capture log;
    // The running store must not log the damaged file as a failed outside read.
    running.readOutsideChanges();
    EXPECT_FALSE(log.contains("Could not read"));
    // Then edited in place through the other name: the edit is newer. Change times are coarse.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Writing through the other name truncates the shared inode, so both names change, with a
    // later change time than the copy.
    std::ofstream(link()) << propertylist::writeXml(oneValue("k", Value("edited")));
    EXPECT_EQ(started(), Value("edited"));
}

// A file the store may not read is neither moved aside nor replaced. The value stays in memory,
// and synchronize fails with the code the test expects.
TEST_F(UserDefaultsTest, FileWeMayNotReadIsNeitherMovedAsideNorReplaced)
{
    const std::string stored = propertylist::writeXml(Value(Dictionary{{"mine", Value::integer(1)}}));
    std::ofstream(file()) << stored;
    fs::permissions(file(), fs::perms::none);
    // The folder is fully open, so only the file's mode refuses access.
    fs::permissions(m_folder.path(), fs::perms::all);

    const bool refused = passesWithoutPrivileges([this] {
        logging::Capture log;
        UserDefaults defaults(file());
        defaults.setObject("k", Value::integer(2));
        Error error;
        // The write is kept in memory only, and no aside file or temporary appears.
        return defaults.storedValues().get("k") == Value::integer(2) && !defaults.synchronize(&error)
            && error.code == 4 && log.contains("Permission denied")
            && filesIn(m_folder.path()) == std::vector<std::string>{"settings.plist"};
    });
    EXPECT_TRUE(refused);
    // Restores read access so this process can compare the file afterwards.
    fs::permissions(file(), fs::perms::owner_read);
    EXPECT_EQ(contents(file()), stored);
}

// A hard-linked file in a folder the user may not write is rewritten in place. Both names stay,
// and two saves log one line.
TEST_F(UserDefaultsTest, AHardLinkedFileInAFolderTheUserMayNotWriteIsRewrittenInPlace)
{
    writeHardLinked("k", Value::integer(1));
    // The unprivileged user below may write the file but not its folder.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file().c_str(), kNobody, kNobody), 0);
    }
    const fs::perms readAndSearch = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
        | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // Read and search only: no temporary or aside file can be created.
    fs::permissions(m_folder.path(), readAndSearch);
    const bool saved = passesWithoutPrivileges([this] {
        logging::Capture log;
        UserDefaults defaults(file());
        defaults.setObject("k", Value::integer(2));
        defaults.setObject("k", Value::integer(3));
        // One log line across two saves, and the second value reached the file.
        return log.lines().size() == 1 && log.contains("Permission denied") && fileContents() == oneValue("k", Value::integer(3));
    });
    // Makes the folder writable again so teardown can remove its entries.
    fs::permissions(m_folder.path(), fs::perms::owner_all);
    EXPECT_TRUE(saved);
    EXPECT_EQ(propertylist::readFile(link()), oneValue("k", Value::integer(3)));
    // Nothing new appeared in the folder.
    EXPECT_EQ(filesIn(m_folder.path()), (std::vector<std::string>{"linked.plist", "settings.plist"}));
}

// An outside write that no longer parses is left in place when read. The next save moves it aside
// and writes the values from memory.
TEST_F(UserDefaultsTest, AnOutsideWriteThatNoLongerParsesIsMovedAsideAndTheValuesInMemoryStay)
{
    UserDefaults defaults(file());
    defaults.setObject("mine", Value::integer(1));
    const std::string garbage = "<plist><dict><key>half";
    std::ofstream(file()) << garbage;
    // The unparsable contents are not merged into memory, and the file is not touched yet.
    defaults.readOutsideChanges();
    EXPECT_EQ(defaults.objectForKey("mine"), Value::integer(1));
    EXPECT_EQ(contents(file()), garbage);

    defaults.setObject("more", Value::integer(2));
    const auto files = filesIn(m_folder.path());
    ASSERT_EQ(files.size(), 2u);
    // "settings.plist" is a prefix of the aside name, so it sorts first and back() is the aside.
    EXPECT_EQ(files.back().rfind("settings.plist.corrupt-", 0), 0u) << files.back();
    EXPECT_EQ(contents(m_folder / files.back()), garbage);
    EXPECT_EQ(fileContents(), (Value(Dictionary{{"mine", Value::integer(1)}, {"more", Value::integer(2)}})));
}

// A file that becomes unreadable while the store runs keeps the store's values in memory, and it
// is never replaced.
TEST_F(UserDefaultsTest, AFileMadeUnreadableWhileRunningIsNeverReplaced)
{
    const std::string stored = propertylist::writeXml(Value(Dictionary{{"mine", Value::integer(1)}}));
    std::ofstream(file()) << stored;
    fs::permissions(m_folder.path(), fs::perms::all);
    // The unprivileged user below must own the file to take its permissions away.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file().c_str(), kNobody, kNobody), 0);
    }

    const bool kept = passesWithoutPrivileges([this] {
        UserDefaults defaults(file());
        // The file's owner takes away every permission after the store has read it.
        fs::permissions(file(), fs::perms::none);
        defaults.readOutsideChanges();
        defaults.setObject("k", Value::integer(2));
        // The earlier value survives the failed read, and the save is refused.
        return defaults.objectForKey("mine") == Value::integer(1) && !defaults.synchronize()
            && filesIn(m_folder.path()) == std::vector<std::string>{"settings.plist"};
    });
    EXPECT_TRUE(kept);
    // Restores read access so this process can compare the file afterwards.
    fs::permissions(file(), fs::perms::owner_read);
    EXPECT_EQ(contents(file()), stored);
}

// Runs `check` in a child process whose address space may grow by `headroom` bytes
// at most; true when it returned true (an uncaught bad_alloc ends the child).
bool passesWithLittleMemory(std::size_t headroom, const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The first field of statm is the total program size in pages.
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        // Current size in bytes plus headroom. For example, 50,000 pages of 4096 bytes plus 48
        // MiB.
        const auto limit = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE)) + headroom;
        // Soft and hard limits are equal, so the child cannot raise them again.
        const rlimit lowered{limit, limit};
        ::_exit(::setrlimit(RLIMIT_AS, &lowered) == 0 && check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Running out of memory while reading or saving is logged and keeps the settings in memory.
// Neither file is changed.
TEST_F(UserDefaultsTest, RunningOutOfMemoryWhileReadingOrSavingKeepsTheSettingsInMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory needs more address space than the limit set here";
#endif
    // 48 << 20 = 50,331,648 bytes.
    constexpr std::size_t kHeadroom = 48 << 20;
    // A sparse file larger than the memory left, costing no disk.
    std::ofstream(file()).close();
    // 1 << 30 bytes, a sparse 1 GiB file that no read can fit within the headroom.
    fs::resize_file(file(), std::uintmax_t{1} << 30);
    // Made in the parent before the fork, so its 48 MiB value is already part of the size measured
    // in the child.
    UserDefaults large(m_folder / "large.plist");
    // Saving this value again needs more than the headroom left in the child.
    large.setObject("text", Value(std::string(kHeadroom, 'x')));

    EXPECT_TRUE(passesWithLittleMemory(kHeadroom, [&] {
        logging::Capture log;
        UserDefaults defaults(file());
        defaults.setObject("k", Value::integer(1));
        // The failed read logs once, keeps the write in memory and leaves the huge file at its
        // size.
        const bool readKept = log.lines().size() == 1 && log.contains("not enough memory")
            && defaults.objectForKey("k") == Value::integer(1) && fs::file_size(file()) == std::uintmax_t{1} << 30;
        large.setObject("more", Value::integer(2));
        // The failed save adds one more line and keeps "more" in memory.
        return readKept && log.lines().size() == 2 && log.contains("kept in memory")
            && large.objectForKey("more") == Value::integer(2);
    }));
    EXPECT_EQ(filesIn(m_folder.path()), (std::vector<std::string>{"large.plist", "settings.plist"}));
    // The child's failed save never reached this file.
    EXPECT_FALSE(propertylist::readFile(m_folder / "large.plist").dictionary()->contains("more"));
}

// Whatever sits at the copy's name but is no regular file is skipped and named in the log. A huge
// regular file there is not read into memory.
TEST_F(UserDefaultsTest, WhatLiesAtTheCopysNameAndIsNoCopyIsPassedOverAndNamed)
{
    writeHardLinked("k", Value::integer(1));
    const fs::path copy = copyName(file());
    // A directory where a copy would go.
    fs::create_directory(copy);
    {
        logging::Capture log;
        UserDefaults defaults(file());
        defaults.setObject("k", Value::integer(2));
        defaults.setObject("k", Value::integer(3));
        EXPECT_EQ(propertylist::readFile(link()), oneValue("k", Value::integer(3)));
        // The start logs once and the first save logs once; the second save adds nothing.
        EXPECT_EQ(log.lines().size(), 2u) << "one line at the start, one at the first save";
        EXPECT_TRUE(log.contains(copy.string() + " is not a regular file"));
        EXPECT_TRUE(log.contains(copy.string() + ": Is a directory"));
    }
#if !defined(__SANITIZE_ADDRESS__)
    // Gigabytes there, more than the memory left, are not read.
    fs::remove(copy);
    std::ofstream(copy).close();
    // 1 << 30 bytes, sparse, so it costs no disk.
    fs::resize_file(copy, std::uintmax_t{1} << 30);
    EXPECT_TRUE(passesWithLittleMemory(48 << 20, [&] {
        logging::Capture log;
        const UserDefaults defaults(file());
        // The start still reads 3 from the file and logs one line naming the copy.
        return defaults.objectForKey("k") == Value::integer(3) && log.lines().size() == 1 && log.contains(copy.string());
    }));
#endif
}

// An absolute XDG_CONFIG_HOME sets the folder. A relative or unset one falls back to HOME/.config.
TEST(UserDefaultsPath, FollowsXdgConfigHome)
{
    // getenv's pointer may be invalidated by later setenv calls, so the values are copied into
    // strings.
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string previousConfig = savedConfig ? savedConfig : "";
    const char* savedHome = std::getenv("HOME");
    const std::string previousHome = savedHome ? savedHome : "";

    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    // The program folder and file name are appended to the absolute config folder.
    EXPECT_EQ(UserDefaults::defaultFilePath(), fs::path("/somewhere/config/vendrel/settings.plist"));
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // The relative value is ignored in favour of HOME.
    EXPECT_EQ(UserDefaults::defaultFilePath(), fs::path("/home/someone/.config/vendrel/settings.plist"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserDefaults::defaultFilePath(), fs::path("/home/someone/.config/vendrel/settings.plist"));

    // Restores only the variables that were set before the test.
    if (savedConfig)
        ::setenv("XDG_CONFIG_HOME", previousConfig.c_str(), 1);
    if (savedHome)
        ::setenv("HOME", previousHome.c_str(), 1);
}

} // namespace
