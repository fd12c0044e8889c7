/*
 * Colour helpers for the themed views: fixed greys and hex colours, a theme-dependent hairline,
 * and colours found by mixing one colour toward another until its luminance contrast with a ground
 * reaches a ratio.
 */
#include "uikit/application/ThemeColors.h"

#include "formats/color/ColorConversions.h"
#include "uikit/application/NJApplication.h"

#include <QPalette>

#include <algorithm>

namespace themecolors {

namespace {

constexpr double kHairlineAlpha = 0.125;
constexpr int kMixSteps = 64;

double luminance(const QColor& color)
{
    // Alpha is ignored, and the channels are linearized before weighting.
    const QColor rgb = color.toRgb();
    return 0.2126 * colorconversions::linearize(rgb.redF()) + 0.7152 * colorconversions::linearize(rgb.greenF())
        + 0.0722 * colorconversions::linearize(rgb.blueF());
}

QColor mixed(const QColor& from, const QColor& toward, double amount)
{
    const auto channel = [amount](float a, float b) { return static_cast<float>(a + (b - a) * amount); };
    const QColor a = from.toRgb();
    const QColor b = toward.toRgb();
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()));
}

} // namespace

bool darkMode()
{
    NJApplication* app = NJApplication::sharedApplication();
    return app && app->darkMode();
}

QColor white(double level, double alpha)
{
    return QColor::fromRgbF(static_cast<float>(level), static_cast<float>(level), static_cast<float>(level),
                            static_cast<float>(alpha));
}

QColor hex(const char* rgb, double alpha)
{
    QColor color(QLatin1Char('#') + QLatin1String(rgb));
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QColor hairline()
{
    return darkMode() ? white(1, kHairlineAlpha) : white(0, kHairlineAlpha);
}

bool darkGround(const QPalette& palette)
{
    // A lightness under 128 of 255 counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // Black against white gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor standingOut(const QPalette& palette, double ratio)
{
    const QColor ground = palette.color(QPalette::Window);
    return contrasting(ground, ground, palette.color(QPalette::WindowText), ratio);
}

QColor contrasting(const QColor& ground, const QColor& from, const QColor& toward, double ratio)
{
    // Tries 0/64 up to 63/64 of the way; from itself wins if it already suffices, and toward is
    // reached only through the fallback.
    for (int step = 0; step < kMixSteps; ++step) {
        const QColor candidate = mixed(from, toward, static_cast<double>(step) / kMixSteps);
        if (contrastRatio(candidate, ground) >= ratio)
            return candidate;
    }
    return toward;
}

} // namespace themecolors
