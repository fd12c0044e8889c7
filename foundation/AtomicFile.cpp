#include "AtomicFile.h"

#include "FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ".<name>.saving-<pid>-XXXXXX": the process id tells whether its writer still runs.
constexpr const char* kTemporaryInfix = ".saving-";
// ".<name>.complete-<inode>": the text of an in-place save, kept until it is done.
constexpr const char* kCopyInfix = ".complete-";
constexpr const char* kChangedMeanwhile = "it was changed by another program during the save";
constexpr const char* kUniqueSuffix = "XXXXXX";
constexpr std::size_t kUniqueLength = 6;
constexpr mode_t kPermissionBits = 07777;
// As many links as the system follows in one path.
constexpr int kMaximumLinks = 40;
constexpr const char* kNotARegularFile = "not a regular file";
// The first byte of a file while it is rewritten in place: no property list starts so.
constexpr char kUnfinishedMark = '\0';
// A copy larger than this and than twice the file is none a save of it wrote.
constexpr off_t kLargestCopy = off_t{64} << 20;

std::string systemMessage(int code)
{
    return std::error_code(code, std::generic_category()).message();
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    return file.parent_path().empty() ? "." : file.parent_path();
}

// The rename itself is durable only once the folder is synced.
void syncFolder(const std::filesystem::path& folder)
{
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

bool writeAllAt(int fd, const char* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// Takes the room for `size` bytes before the file is touched, so that a full disk fails
// a save while the file is whole. Where the system cannot take room ahead it is written
// as it is. 0 or why not.
int reserveRoom(int fd, std::size_t size)
{
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

// Writes the text over the file's own bytes. Until the rest is written and synced the
// file starts with the mark, so a rewrite cut off midway is never taken for a hand
// edit; its first byte comes last. 0 or why not.
int rewrite(int fd, const std::string& text)
{
    if (text.empty())
        return ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0 ? 0 : errno;
    const bool body = writeAllAt(fd, &kUnfinishedMark, 1, 0) && writeAllAt(fd, text.data() + 1, text.size() - 1, 1)
        && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
    if (!body)
        return errno;
    return writeAllAt(fd, text.data(), 1, 0) && ::fsync(fd) == 0 ? 0 : errno;
}

bool startsWithMark(const std::filesystem::path& file)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    char first = 1;
    return fd.get() >= 0 && ::pread(fd.get(), &first, 1, 0) == 1 && first == kUnfinishedMark;
}

bool isLater(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

AtomicFile::Failure failure(int code)
{
    return {systemMessage(code), false};
}

// This process saves one file at a time, so its own temporaries are stale too.
bool isRunning(pid_t pid)
{
    if (pid == ::getpid())
        return false;
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// "<pid>-XXXXXX" of a process that no longer runs.
bool isStaleTemporary(std::string_view rest)
{
    if (rest.size() < kUniqueLength + 2)
        return false;
    const char* last = rest.data() + rest.size() - kUniqueLength - 1;
    pid_t pid = 0;
    const auto parsed = std::from_chars(rest.data(), last, pid);
    return parsed.ec == std::errc() && parsed.ptr == last && *last == '-' && pid > 0 && !isRunning(pid);
}

bool isNumber(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path file)
    : m_file(std::move(file))
{
}

std::filesystem::path AtomicFile::target() const
{
    // Followed link by link, as the file named last may not exist yet.
    std::filesystem::path file = m_file;
    std::error_code ec;
    for (int links = 0; links < kMaximumLinks && std::filesystem::is_symlink(file, ec); ++links) {
        const std::filesystem::path next = std::filesystem::read_symlink(file, ec);
        if (ec)
            return m_file;
        file = file.parent_path() / next;
    }
    if (file == m_file)
        return m_file;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
    return ec ? m_file : resolved;
}

std::string AtomicFile::temporaryPrefix() const
{
    return "." + target().filename().string() + kTemporaryInfix;
}

std::string AtomicFile::copyPrefix() const
{
    return "." + target().filename().string() + kCopyInfix;
}

std::filesystem::path AtomicFile::copyOf(const std::filesystem::path& file, ino_t inode) const
{
    // Named after the file's inode: a file replaced since is not the one the copy completes.
    return folderOf(file) / (copyPrefix() + std::to_string(inode));
}

int AtomicFile::writeTemporary(const std::filesystem::path& folder, const std::string& text,
                               std::optional<mode_t> mode, std::string& temporary) const
{
    temporary = (folder / (temporaryPrefix() + std::to_string(::getpid()) + "-" + kUniqueSuffix)).string();
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0)
        return errno;
    // mkstemp makes the file private; a file the user opened up stays open.
    if (mode)
        ::fchmod(fd.get(), *mode & kPermissionBits);
    const bool written = writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    const int writeErrno = errno;
    if (!fd.close() || !written) {
        const int code = written ? errno : writeErrno;
        ::unlink(temporary.c_str());
        return code;
    }
    return 0;
}

std::optional<AtomicFile::Failure> AtomicFile::write(const std::string& text, const Check& unchanged,
                                                     std::string* withoutCopy) const
{
    const std::filesystem::path file = target();
    struct stat existing {};
    const bool exists = ::stat(file.c_str(), &existing) == 0;
    // Links that never end would be replaced by the file; a directory, pipe or device
    // would be renamed over or written into.
    if (!exists && errno != ENOENT)
        return failure(errno);
    if (exists && !S_ISREG(existing.st_mode))
        return Failure{kNotARegularFile, false};
    if (exists && existing.st_nlink > 1)
        return writeLinked(file, existing.st_ino, text, unchanged, withoutCopy);

    const std::filesystem::path folder = folderOf(file);
    std::string temporary;
    if (const int code = writeTemporary(folder, text, exists ? std::optional(existing.st_mode) : std::nullopt, temporary))
        return failure(code);
    if (unchanged && !unchanged()) {
        ::unlink(temporary.c_str());
        return Failure{kChangedMeanwhile, true};
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return failure(code);
    }
    syncFolder(folder);
    // A cut-off in-place save of the file this one replaced left its copy.
    if (exists)
        ::unlink(copyOf(file, existing.st_ino).c_str());
    return std::nullopt;
}

std::optional<AtomicFile::Failure> AtomicFile::writeLinked(const std::filesystem::path& file, ino_t inode,
    const std::string& text, const Check& unchanged, std::string* withoutCopy) const
{
    // The copy appears whole, by a rename. Where it cannot be made the file is still
    // saved, as it was before copies were kept.
    const std::filesystem::path folder = folderOf(file);
    const std::filesystem::path copy = copyOf(file, inode);
    std::string temporary;
    int copyError = writeTemporary(folder, text, std::nullopt, temporary);
    if (copyError == 0 && ::rename(temporary.c_str(), copy.c_str()) != 0) {
        copyError = errno;
        ::unlink(temporary.c_str());
    }
    if (copyError == 0)
        syncFolder(folder);
    const auto dropCopy = [&] {
        if (copyError == 0)
            ::unlink(copy.c_str());
    };
    if (unchanged && !unchanged()) {
        dropCopy();
        return Failure{kChangedMeanwhile, true};
    }
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC));
    int code = fd.get() < 0 ? errno : reserveRoom(fd.get(), text.size());
    // The file's own room comes before the copy's.
    if (code == ENOSPC && copyError == 0) {
        dropCopy();
        copyError = code;
        code = reserveRoom(fd.get(), text.size());
    }
    if (code != 0) {
        dropCopy();
        return failure(code);
    }
    if (copyError != 0 && withoutCopy)
        *withoutCopy = "could not make " + copy.string() + ": " + systemMessage(copyError);
    code = rewrite(fd.get(), text);
    if (!fd.close() && code == 0)
        code = errno;
    // A rewrite that failed midway left the file marked: the copy stays to be read instead.
    if (code != 0)
        return Failure{systemMessage(code), false, true};
    ::unlink(copy.c_str());
    return std::nullopt;
}

std::optional<std::filesystem::path> AtomicFile::unfinishedSave(std::string* ignored) const
{
    const std::filesystem::path file = target();
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::filesystem::path copy = copyOf(file, status.st_ino);
    struct stat copyStatus {};
    if (::lstat(copy.c_str(), &copyStatus) != 0)
        return std::nullopt;
    const char* odd = !S_ISREG(copyStatus.st_mode) ? kNotARegularFile
        : copyStatus.st_size > std::max(kLargestCopy, 2 * status.st_size) ? "too large to be a copy of it"
        : nullptr;
    if (odd) {
        if (ignored)
            *ignored = copy.string() + " is " + odd;
        return std::nullopt;
    }
    // The change time, as no program sets it: a file changed after the copy was made
    // and not left marked by a rewrite was edited since, and is newer.
    if (startsWithMark(file) || !isLater(status.st_ctim, copyStatus.st_ctim))
        return copy;
    return std::nullopt;
}

void AtomicFile::removeStaleTemporaries() const
{
    const std::filesystem::path file = target();
    const std::string temporaries = temporaryPrefix();
    const std::string copies = copyPrefix();
    struct stat status {};
    const std::filesystem::path current = ::stat(file.c_str(), &status) == 0 ? copyOf(file, status.st_ino) : "";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(file), ec)) {
        const std::string name = entry.path().filename().string();
        const bool stale = (name.starts_with(temporaries) && isStaleTemporary(std::string_view(name).substr(temporaries.size())))
            || (name.starts_with(copies) && isNumber(std::string_view(name).substr(copies.size())) && entry.path() != current);
        std::error_code statusError;
        if (stale && !entry.is_symlink(statusError) && entry.is_regular_file(statusError))
            std::filesystem::remove(entry.path(), statusError);
    }
}
