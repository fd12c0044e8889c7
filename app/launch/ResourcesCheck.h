#pragma once

#include <iosfwd>

// Without its resources folder the program has no formats, defaults or images: it says
// which folder it looked for and ends, rather than start empty or read another copy.
class ResourcesCheck final {
public:
    static constexpr int kMissingStatus = 1;

    // False, with one line on errors, when the resources folder is missing.
    static bool passes(std::ostream& errors);
};
