#pragma once

#include "windows/MoviePlayer.h"

#include <QString>

#include <memory>

// The movie plays in a helper program that holds the multimedia stack, started when the
// tour first shows its movie and ended with the player, so that no start of the program
// pays for it and nothing of it stays behind.
class MovieModule final {
public:
    // A player of the file; one that fails at once when there is no helper.
    static std::unique_ptr<MoviePlayer> makePlayer(const QString& file);
    // Where the helper is: beside the installed program, or built beside it in the build
    // tree; empty when this build has none.
    static QString location();
};
