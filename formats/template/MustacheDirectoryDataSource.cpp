/*
 * Resolves partial names to file paths under a root folder and reads those files as template text.
 * templateIDForName builds the path, appends the extension and normalises it. It returns a default
 * Value, meaning no template, when the path leaves the root or, with mustExist, names no regular
 * file. templateStringForTemplateID reads the file that a path ID names.
 */
#include "MustacheDirectoryDataSource.h"

#include <fstream>
#include <sstream>

namespace {

// Whether the path lies inside the folder once "..", and links that exist, are resolved.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const auto resolve = [](const std::filesystem::path& unresolved) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(unresolved, error);
        // weakly_canonical resolves links in the part of the path that exists and keeps a missing
        // tail lexically; any error gives an empty path, which counts as outside.
        std::filesystem::path resolved = error ? absolute : std::filesystem::weakly_canonical(absolute, error);
        return error ? std::filesystem::path() : resolved;
    };
    const std::filesystem::path root = resolve(folder);
    const std::filesystem::path relative = resolve(path).lexically_relative(root);
    // With root /t, /t/a/b gives a/b and is inside, while /t/../x gives ../x and is not.
    return !root.empty() && !relative.empty() && *relative.begin() != "..";
}

} // namespace

MustacheDirectoryDataSource::MustacheDirectoryDataSource(std::filesystem::path root, std::string templateExtension,
                                                             bool mustExist)
    : m_root(std::move(root)), m_templateExtension(std::move(templateExtension)), m_mustExist(mustExist)
{
}

Value MustacheDirectoryDataSource::templateIDForName(MustacheTemplateRepository&, const std::string& name,
                                                       const Value& baseTemplateID)
{
    if (name.empty())
        return {};
    std::filesystem::path path;
    // The leading "/" is stripped because joining an absolute name would replace m_root instead of
    // extending it.
    if (name.front() == '/') {
        path = m_root / name.substr(1);
    } else if (const std::string* base = baseTemplateID.string()) {
        path = std::filesystem::path(*base).parent_path() / name;
    } else {
        path = m_root / name;
    }
    if (!m_templateExtension.empty())
        path += "." + m_templateExtension;
    path = path.lexically_normal();
    // A partial of a user's format must not read template files elsewhere on the disk.
    if (!isInside(path, m_root))
        return {};
    std::error_code error;
    if (m_mustExist && !std::filesystem::is_regular_file(path, error))
        return {};
    return Value(path.string());
}

std::optional<std::string> MustacheDirectoryDataSource::templateStringForTemplateID(MustacheTemplateRepository&,
                                                                                      const Value& templateID, Error*)
{
    const std::string* path = templateID.string();
    std::error_code error;
    // A non-string ID, a missing file or a read failure yields nullopt, and the error argument is
    // left untouched.
    if (!path || !std::filesystem::is_regular_file(*path, error))
        return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return contents.str();
}
