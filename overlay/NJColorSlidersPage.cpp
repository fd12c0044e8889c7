/*
 * Shows a row of label, slider and spin box for each channel, with a model chooser above and a
 * preview strip below. layoutRows relabels and re-ranges the rows for the model and hides the
 * unused ones, and showValues writes the colour's channel values into them. An edit in either
 * control of a row rebuilds the colour from all the sliders, updates the preview and emits
 * colorEdited. Signal blockers keep updates made in code from coming back as edits.
 */
#include "NJColorSlidersPage.h"

#include "overlay/NJColorPreview.h"
#include "uikit/views/ViewAdditions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace {

// The row that holds opacity is shown only while alpha is shown, whatever the model.
constexpr int kOpacityRow = colorchannels::kOpacity;
constexpr int kPreviewHeight = 40;

} // namespace

NJColorSlidersPage::NJColorSlidersPage(QWidget* parent)
    : NJColorPage(parent)
    , m_chooser(new QComboBox(this))
    , m_preview(new NJColorPreview(this))
{
    setObjectName(QStringLiteral("colorSlidersPage"));
    m_chooser->setObjectName(QStringLiteral("modelComboBox"));
    m_chooser->addItems({tr("Gray Scale"), tr("RGB"), tr("CMYK"), tr("HSB")});
    // The model's value doubles as the chooser index, so the items are listed in model order.
    m_chooser->setCurrentIndex(m_model);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_chooser, 0, 0, 1, 3, Qt::AlignHCenter);
    for (int channel = 0; channel < kChannels; ++channel) {
        Row& row = m_rows[static_cast<std::size_t>(channel)];
        row.label = new QLabel(this);
        row.slider = new QSlider(Qt::Horizontal, this);
        row.field = new QSpinBox(this);
        row.slider->setObjectName(QStringLiteral("channelSlider%1").arg(channel));
        layout->addWidget(row.label, channel + 1, 0);
        layout->addWidget(row.slider, channel + 1, 1);
        layout->addWidget(row.field, channel + 1, 2);
        // Both controls of a row go to channelEdited, which keeps the pair in step.
        connect(row.slider, &QSlider::valueChanged, this, [this, channel](int value) { channelEdited(channel, value); });
        connect(row.field, &QSpinBox::valueChanged, this, [this, channel](int value) { channelEdited(channel, value); });
    }
    // A strip at the page's foot, not a slab: the spare room stays between it and the rows.
    m_preview->setFixedHeight(viewadditions::scaledPixelSize(kPreviewHeight, this));
    layout->setRowStretch(kChannels + 1, 1);
    layout->addWidget(m_preview, kChannels + 2, 0, 1, 3);
    connect(m_chooser, &QComboBox::currentIndexChanged, this,
            [this](int index) { setModel(static_cast<Model>(index)); });
    layoutRows();
}

void NJColorSlidersPage::setModel(Model model)
{
    m_model = model;
    // The blocker keeps setting the index from re-entering setModel through currentIndexChanged.
    const QSignalBlocker blocker(m_chooser);
    m_chooser->setCurrentIndex(model);
    layoutRows();
}

void NJColorSlidersPage::setShowsAlpha(bool shows)
{
    m_showsAlpha = shows;
    layoutRows();
}

void NJColorSlidersPage::layoutRows()
{
    for (int channel = 0; channel < kChannels; ++channel) {
        Row& row = m_rows[static_cast<std::size_t>(channel)];
        const bool opacity = channel == kOpacityRow;
        const colorchannels::Channel rowChannel = colorchannels::channel(m_model, channel);
        const bool shown = opacity ? m_showsAlpha : rowChannel.name != nullptr;
        for (QWidget* widget : {static_cast<QWidget*>(row.label), static_cast<QWidget*>(row.slider),
                                static_cast<QWidget*>(row.field)})
            widget->setVisible(shown);
        if (!shown)
            continue;
        // Blocked so that a range change, which may clamp the value, is not taken as an edit;
        // showValues sets the real values afterwards.
        const QSignalBlocker slider(row.slider);
        const QSignalBlocker field(row.field);
        row.label->setText(tr(rowChannel.name));
        row.slider->setRange(0, rowChannel.maximum);
        row.field->setRange(0, rowChannel.maximum);
    }
    showValues();
}

void NJColorSlidersPage::showValues()
{
    m_preview->setColor(m_color);
    // m_hue is passed so that a grey, which has no hue of its own, still shows the last hue in
    // HSB.
    const std::array<int, kChannels> values = colorchannels::values(m_model, m_color, m_hue);
    for (int channel = 0; channel < kChannels; ++channel) {
        Row& row = m_rows[static_cast<std::size_t>(channel)];
        const QSignalBlocker slider(row.slider);
        const QSignalBlocker field(row.field);
        row.slider->setValue(values[static_cast<std::size_t>(channel)]);
        row.field->setValue(values[static_cast<std::size_t>(channel)]);
    }
}

QColor NJColorSlidersPage::colorFromValues() const
{
    std::array<int, kChannels> values {};
    for (int channel = 0; channel < kChannels; ++channel)
        values[static_cast<std::size_t>(channel)] = m_rows[static_cast<std::size_t>(channel)].slider->value();
    return colorchannels::color(m_model, values, m_showsAlpha);
}

void NJColorSlidersPage::channelEdited(int channel, int value)
{
    Row& row = m_rows[static_cast<std::size_t>(channel)];
    {
        const QSignalBlocker slider(row.slider);
        const QSignalBlocker field(row.field);
        row.slider->setValue(value);
        row.field->setValue(value);
    }
    // The hue is kept as a fraction: a slider value of 180 stores 0.5.
    if (m_model == HSB && channel == 0)
        m_hue = static_cast<double>(value) / 360;
    m_color = colorFromValues();
    m_preview->setColor(m_color);
    emit colorEdited(m_color);
}

void NJColorSlidersPage::setColor(const QColor& color)
{
    m_color = color.toRgb();
    // QColor reports a hue of -1 for achromatic colours, so greys leave the stored hue alone.
    if (const double hue = color.toHsv().hsvHueF(); hue >= 0)
        m_hue = hue;
    showValues();
}
