#pragma once

#include <QColor>

#include <array>

// The colour models the editor's pages show, with one name and one range for each
// channel, so that every page speaks the same units.
namespace colorchannels {

enum Model { Gray = 0, RGB = 1, CMYK = 2, HSB = 3 };
// Up to four channels of a model, then opacity.
constexpr int kChannels = 5;
constexpr int kOpacity = kChannels - 1;

struct Channel {
    const char* name;
    int maximum;
};

// The channel's name and range in the model; a null name where the model has no such
// channel. Opacity is in percent in every model.
Channel channel(Model model, int index);

// The colour's values in the model's units. A grey shows `hue` (0-1) as its hue.
std::array<int, kChannels> values(Model model, const QColor& color, double hue);
// The colour the values give; opaque unless `withAlpha`.
QColor color(Model model, const std::array<int, kChannels>& values, bool withAlpha);

} // namespace colorchannels
