/*
 * Converts QColor to and from whole-number channel values in four models (grey, RGB, CMYK, HSB),
 * plus an opacity channel at index kOpacity. A fixed table gives each model's channel names and
 * maxima, and values() and color() use the same units: 0–255 for RGB, degrees for hue, percent for
 * everything else. values() takes a fallback hue for colours whose hue Qt does not define.
 */
#include "overlay/NJColorChannels.h"

#include <cmath>
#include <cstddef>

namespace colorchannels {

namespace {

// Rows are indexed by Model; slots a model does not use hold a null name and a maximum of 0.
constexpr std::array<std::array<Channel, 4>, 4> kModels {{
    {{{"Gray", 100}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}}},
    {{{"Red", 255}, {"Green", 255}, {"Blue", 255}, {nullptr, 0}}},
    {{{"Cyan", 100}, {"Magenta", 100}, {"Yellow", 100}, {"Black", 100}}},
    {{{"Hue", 359}, {"Saturation", 100}, {"Brightness", 100}, {nullptr, 0}}},
}};
constexpr int kPercent = 100;
constexpr int kDegrees = 360;
// Weights of red, green and blue in the grey of a colour.
constexpr double kRedWeight = 0.299;
constexpr double kGreenWeight = 0.587;
constexpr double kBlueWeight = 0.114;

int percent(double fraction)
{
    // Rounds to the nearest percent, so 0.299 becomes 30.
    return static_cast<int>(std::lround(fraction * kPercent));
}

float fraction(int value, int maximum)
{
    return static_cast<float>(value) / static_cast<float>(maximum);
}

} // namespace

Channel channel(Model model, int index)
{
    // Opacity is answered the same way for every model; lower indexes read the model's row in the
    // table.
    if (index == kOpacity)
        return {"Opacity", kPercent};
    return kModels[static_cast<std::size_t>(model)][static_cast<std::size_t>(index)];
}

std::array<int, kChannels> values(Model model, const QColor& color, double hue)
{
    std::array<int, kChannels> values {};
    switch (model) {
    case Gray:
        values[0] = percent(kRedWeight * color.redF() + kGreenWeight * color.greenF() + kBlueWeight * color.blueF());
        break;
    case RGB:
        // RGB uses Qt's integer components directly, 0–255.
        values = {color.red(), color.green(), color.blue(), 0, 0};
        break;
    case CMYK: {
        const QColor cmyk = color.toCmyk();
        values = {percent(cmyk.cyanF()), percent(cmyk.magentaF()), percent(cmyk.yellowF()), percent(cmyk.blackF()), 0};
        break;
    }
    case HSB: {
        const QColor hsv = color.toHsv();
        const int shownHue
            = hsv.hsvHue() >= 0 ? hsv.hsvHue() : static_cast<int>(std::lround(hue * kDegrees)) % kDegrees;
        values = {shownHue, percent(hsv.hsvSaturationF()), percent(hsv.valueF()), 0, 0};
        break;
    }
    }
    values[kOpacity] = percent(color.alphaF());
    return values;
}

QColor color(Model model, const std::array<int, kChannels>& values, bool withAlpha)
{
    const auto value = [&values](int index) { return values[static_cast<std::size_t>(index)]; };
    // Opacity percent becomes a fraction, e.g. 50 gives 0.5; without withAlpha the colour is
    // opaque.
    const float alpha = withAlpha ? fraction(value(kOpacity), kPercent) : 1.0F;
    switch (model) {
    case Gray: {
        // A grey value sets all three components equally; it does not undo the weighted sum used
        // by values().
        const float gray = fraction(value(0), kPercent);
        return QColor::fromRgbF(gray, gray, gray, alpha);
    }
    case RGB:
        return QColor::fromRgbF(fraction(value(0), 255), fraction(value(1), 255), fraction(value(2), 255), alpha)
            .toRgb();
    case CMYK:
        return QColor::fromCmykF(fraction(value(0), kPercent), fraction(value(1), kPercent),
                                 fraction(value(2), kPercent), fraction(value(3), kPercent), alpha)
            .toRgb();
    case HSB:
        // Hue is divided by 360, so the largest field value, 359, stays just below a full turn.
        return QColor::fromHsvF(fraction(value(0), kDegrees), fraction(value(1), kPercent),
                                fraction(value(2), kPercent), alpha)
            .toRgb();
    }
    // Reached only for a model outside the enum, which gives an invalid colour.
    return {};
}

} // namespace colorchannels
