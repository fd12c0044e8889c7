#pragma once

#include "overlay/NJColorChannels.h"
#include "overlay/NJColorPage.h"

#include <array>

class NJColorPreview;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

// Sliders for the channels of one colour model (grey, RGB, CMYK or HSB) and opacity,
// from the top, and the colour in the room below them.
class NJColorSlidersPage final : public NJColorPage {
    Q_OBJECT
public:
    using Model = colorchannels::Model;
    using enum colorchannels::Model;
    static constexpr int kChannels = colorchannels::kChannels;

    explicit NJColorSlidersPage(QWidget* parent = nullptr);

    void setColor(const QColor& color) override;
    void setShowsAlpha(bool shows) override;

    Model model() const { return m_model; }
    void setModel(Model model);
    QComboBox* modelChooser() const { return m_chooser; }
    QSlider* slider(int channel) const { return m_rows[static_cast<std::size_t>(channel)].slider; }

private:
    struct Row {
        QLabel* label = nullptr;
        QSlider* slider = nullptr;
        QSpinBox* field = nullptr;
    };

    void layoutRows();
    void showValues();
    void channelEdited(int channel, int value);
    QColor colorFromValues() const;

    QComboBox* m_chooser = nullptr;
    NJColorPreview* m_preview = nullptr;
    std::array<Row, kChannels> m_rows;
    Model m_model = RGB;
    bool m_showsAlpha = true;
    QColor m_color = Qt::white;
    // Greys and black keep the hue they were given.
    double m_hue = 0;
};
