/*
 * Builds a labelled spin box for each channel that the model names, plus opacity, laid out two
 * pairs to a grid row. setColor fills the fields with their signals blocked, so only the user's
 * changes reach edited(). edited() reads every field back, converts the values through
 * colorchannels::color and emits colorEdited. m_hue keeps the last known hue, so greys and black
 * keep showing it.
 */
#include "overlay/NJColorFields.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

constexpr int kPairsPerLine = 2;
constexpr double kDegrees = 360;

} // namespace

NJColorFields::NJColorFields(colorchannels::Model model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only named channels are counted, so the grid stays packed: RGB puts red and green on row 0,
    // and blue and opacity on row 1.
    int shown = 0;
    for (int channel = 0; channel < colorchannels::kChannels; ++channel) {
        const colorchannels::Channel named = colorchannels::channel(model, channel);
        if (!named.name)
            continue;
        auto* label = new QLabel(tr(named.name), this);
        auto* field = new QSpinBox(this);
        field->setObjectName(QStringLiteral("channelField%1").arg(channel));
        field->setRange(0, named.maximum);
        // For example, the fourth field shown (shown 3) goes to row 1, label in column 2 and field
        // in column 3.
        const int line = shown / kPairsPerLine;
        const int column = 2 * (shown % kPairsPerLine);
        layout->addWidget(label, line, column);
        layout->addWidget(field, line, column + 1);
        m_labels[static_cast<std::size_t>(channel)] = label;
        m_fields[static_cast<std::size_t>(channel)] = field;
        ++shown;
        connect(field, &QSpinBox::valueChanged, this, [this] { edited(); });
    }
    // Only the field columns stretch; the label columns keep their width.
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
}

void NJColorFields::setColor(const QColor& color)
{
    // An achromatic colour has a negative hue, so the previous hue stays.
    if (const double hue = color.toHsv().hsvHueF(); hue >= 0)
        m_hue = hue;
    const auto values = colorchannels::values(m_model, color, m_hue);
    for (int channel = 0; channel < colorchannels::kChannels; ++channel) {
        if (QSpinBox* field = m_fields[static_cast<std::size_t>(channel)]) {
            const QSignalBlocker blocker(field);
            field->setValue(values[static_cast<std::size_t>(channel)]);
        }
    }
}

void NJColorFields::setShowsAlpha(bool shows)
{
    m_showsAlpha = shows;
    // Opacity is named in every model, so these pointers are always set.
    m_labels[colorchannels::kOpacity]->setVisible(shows);
    m_fields[colorchannels::kOpacity]->setVisible(shows);
}

void NJColorFields::edited()
{
    std::array<int, colorchannels::kChannels> values {};
    for (int channel = 0; channel < colorchannels::kChannels; ++channel) {
        // Values of channels without a field stay 0.
        if (const QSpinBox* field = m_fields[static_cast<std::size_t>(channel)])
            values[static_cast<std::size_t>(channel)] = field->value();
    }
    // In HSB the hue field updates the kept hue, so it survives a later grey set by setColor.
    if (m_model == colorchannels::HSB)
        m_hue = values[0] / kDegrees;
    emit colorEdited(colorchannels::color(m_model, values, m_showsAlpha));
}
