/*
 * Picks a movie player: a process-based player running the kMovieHelper helper when that helper's
 * path is non-empty and executable, and otherwise a player that reports the movie is unavailable.
 */
#include "windows/MovieModule.h"

#include "foundation/ProgramFolders.h"
#include "windows/MovieProcessPlayer.h"
#include "windows/UnavailableMoviePlayer.h"

#include <QFileInfo>

namespace {

constexpr const char* kMovieHelper = "vendrel-movie";

} // namespace

std::unique_ptr<MoviePlayer> MovieModule::makePlayer(const QString& file)
{
    const QString helper = location();
    if (!helper.isEmpty() && QFileInfo(helper).isExecutable())
        return std::make_unique<MovieProcessPlayer>(helper, file);
    return std::make_unique<UnavailableMoviePlayer>();
}

QString MovieModule::location()
{
    return QString::fromStdString(ProgramFolders::current().helper(kMovieHelper).string());
}
