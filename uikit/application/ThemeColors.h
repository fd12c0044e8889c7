#pragma once

#include <QColor>

class QPalette;

// The theme-dependent colours the themed views share.
namespace themecolors {

bool darkMode();
// Whether the palette's window ground is dark, whatever the application's theme.
bool darkGround(const QPalette& palette);
// White at the level, with the alpha.
QColor white(double level, double alpha);
// A six-digit hex colour with the alpha.
QColor hex(const char* rgb, double alpha);
// The hairline of the themed views: white at 0.125 in the dark theme, black at 0.125 in the light.
QColor hairline();
// The contrast ratio of two opaque colours, 1 to 21, as the common accessibility
// measure counts it.
double contrastRatio(const QColor& a, const QColor& b);
// The colour nearest to `from` on its way to `toward` that stands at least `ratio`
// against the ground; `toward` itself when none does.
QColor contrasting(const QColor& ground, const QColor& from, const QColor& toward, double ratio);
// The palette's window ground, taken toward its text until it stands `ratio` from the
// ground: the quietest readable hint, edge or rim.
QColor standingOut(const QPalette& palette, double ratio);

} // namespace themecolors
