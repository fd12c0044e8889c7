#pragma once

#include "overlay/NJColorChannels.h"

#include <QColor>
#include <QWidget>

#include <array>

class QLabel;
class QSpinBox;

// A field for each channel of a colour model and one for opacity, named and ranged as
// the sliders page names them, two to a line.
class NJColorFields final : public QWidget {
    Q_OBJECT
public:
    explicit NJColorFields(colorchannels::Model model, QWidget* parent = nullptr);

    // Shows the colour; nothing is reported.
    void setColor(const QColor& color);
    void setShowsAlpha(bool shows);
    QSpinBox* field(int channel) const { return m_fields[static_cast<std::size_t>(channel)]; }

signals:
    // The colour the fields give after the user changed one.
    void colorEdited(const QColor& color);

private:
    void edited();

    colorchannels::Model m_model;
    std::array<QLabel*, colorchannels::kChannels> m_labels {};
    std::array<QSpinBox*, colorchannels::kChannels> m_fields {};
    bool m_showsAlpha = true;
    // Greys and black keep the hue they were given.
    double m_hue = 0;
};
