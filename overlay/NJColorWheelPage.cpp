/*
 * A colour picker page that holds the colour as four fractions from 0 to 1: hue, saturation, value
 * and alpha. It shows them on a hue and saturation wheel, a vertical brightness slider, an
 * optional opacity slider and a hex field. A change in any control writes its fraction, then
 * edited() redraws every control through showValues() and emits colorEdited with the colour that
 * currentColor() builds. setColor and the hex field work the other way, reading the four fractions
 * back out of a colour.
 */
#include "NJColorWheelPage.h"

#include "overlay/NJColorWheel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// The hex field's maximum width in pixels; fitHexField only raises it when the current font needs
// more.
constexpr int kHexFieldWidth = 110;
// What the line edit keeps beside its text: its margins and the cursor.
constexpr int kHexFieldTextMargins = 5;

// Each slider counts integer steps from 0 to kSteps, so a fraction f sits at f times kSteps.
QSlider* makeSlider(Qt::Orientation orientation, const QString& name, QWidget* parent)
{
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(name);
    slider->setRange(0, NJColorWheelPage::kSteps);
    return slider;
}

// Rounds to the nearest step, so 0.5 lands on half of kSteps and 0 and 1 land on the two ends.
int steps(double fraction)
{
    return static_cast<int>(std::lround(fraction * NJColorWheelPage::kSteps));
}

// Hex in the order the program writes everywhere else (#RRGGBBAA), not Qt's #AARRGGBB.
QString hexText(const QColor& color, bool withAlpha)
{
    // name(HexRgb) gives "#rrggbb"; the alpha is appended as two hex digits, so alpha 128 adds
    // "80".
    QString text = color.name(QColor::HexRgb);
    if (withAlpha)
        text += QStringLiteral("%1").arg(color.alpha(), 2, 16, QChar(u'0'));
    return text;
}

// A leading '#' is optional. A nine-character text is rotated into Qt's order by moving its last
// two digits to the front, so "#11223344" becomes "#44112233". Any other length goes to
// QColor::fromString unchanged, and unreadable text gives an invalid colour.
QColor colorFromHexText(QString text)
{
    if (!text.startsWith(u'#'))
        text.prepend(u'#');
    if (text.size() == 9)
        text = u'#' + text.right(2) + text.mid(1, 6);
    return QColor::fromString(text);
}

} // namespace

NJColorWheelPage::NJColorWheelPage(QWidget* parent)
    : NJColorPage(parent)
    , m_wheel(new NJColorWheel(this))
    , m_brightness(makeSlider(Qt::Vertical, QStringLiteral("brightnessSlider"), this))
    , m_opacity(makeSlider(Qt::Horizontal, QStringLiteral("opacitySlider"), this))
    , m_opacityLabel(new QLabel(tr("Opacity"), this))
    , m_hex(new QLineEdit(this))
{
    setObjectName(QStringLiteral("colorWheelPage"));
    m_hex->setObjectName(QStringLiteral("hexField"));
    fitHexField();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // The wheel spans three columns with brightness beside it in column 3. The opacity and hex
    // rows come below, and the stretch on column 2 keeps the hex field at its left edge.
    layout->addWidget(m_wheel, 0, 0, 1, 3);
    layout->addWidget(m_brightness, 0, 3);
    layout->addWidget(m_opacityLabel, 1, 0);
    layout->addWidget(m_opacity, 1, 1, 1, 3);
    layout->addWidget(new QLabel(tr("Hex"), this), 2, 0);
    layout->addWidget(m_hex, 2, 1, Qt::AlignLeft);
    layout->setColumnStretch(2, 1);

    // The wheel reports hue and saturation together; brightness stays whatever the slider last
    // set.
    connect(m_wheel, &NJColorWheel::hueSaturationPicked, this, [this](double hue, double saturation) {
        m_hue = hue;
        m_saturation = saturation;
        edited();
    });
    connect(m_brightness, &QSlider::valueChanged, this, [this](int value) {
        // Turns the slider's step back into a fraction; showValues blocks this signal, so only
        // user moves reach this line.
        m_value = static_cast<double>(value) / kSteps;
        edited();
    });
    connect(m_opacity, &QSlider::valueChanged, this, [this](int value) {
        m_alpha = static_cast<double>(value) / kSteps;
        edited();
    });
    // editingFinished fires on Return or when focus leaves the field; the text is read only then.
    connect(m_hex, &QLineEdit::editingFinished, this, [this] { hexEntered(); });
    showValues();
}

void NJColorWheelPage::changeEvent(QEvent* event)
{
    NJColorPage::changeEvent(event);
    // The field's width comes from the font's metrics, so it is measured again whenever the font
    // changes.
    if (event->type() == QEvent::FontChange)
        fitHexField();
}

void NJColorWheelPage::fitHexField()
{
    // A colour with alpha stays whole in the field under larger fonts.
    QStyleOptionFrame option;
    option.initFrom(m_hex);
    // The style's frame width is needed so that sizeFromContents adds the right frame around the
    // text size.
    option.lineWidth = m_hex->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_hex);
    // The widest text the field shows is a colour with alpha, nine characters. The page's font
    // metrics measure it, and the final width is the larger of that fit and kHexFieldWidth.
    const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("#00000000")) + kHexFieldTextMargins,
                     fontMetrics().height());
    const int fitting = m_hex->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, m_hex).width();
    m_hex->setMaximumWidth(std::max(kHexFieldWidth, fitting));
}

void NJColorWheelPage::setColor(const QColor& color)
{
    const QColor hsv = color.toHsv();
    // Qt reports hue -1 for greys, black and white. Keeping the previous hue leaves the wheel
    // where it was instead of jumping.
    if (hsv.hsvHueF() >= 0)
        m_hue = hsv.hsvHueF();
    // At value 0 (black) saturation carries no information, so the old saturation is kept for when
    // brightness rises again.
    if (hsv.valueF() > 0)
        m_saturation = hsv.hsvSaturationF();
    m_value = hsv.valueF();
    m_alpha = hsv.alphaF();
    showValues();
}

void NJColorWheelPage::setShowsAlpha(bool shows)
{
    m_showsAlpha = shows;
    m_opacity->setVisible(shows);
    m_opacityLabel->setVisible(shows);
    showValues();
}

QColor NJColorWheelPage::currentColor() const
{
    // The hue is capped just under 1. Alpha is forced to 1 while the page hides alpha, although
    // m_alpha keeps its last value for when alpha is shown again.
    return QColor::fromHsvF(static_cast<float>(std::min(m_hue, 0.9999)), static_cast<float>(m_saturation),
                            static_cast<float>(m_value), static_cast<float>(m_showsAlpha ? m_alpha : 1.0));
}

void NJColorWheelPage::showValues()
{
    // Without these blockers, setValue would emit valueChanged and re-enter edited(). That would
    // overwrite the exact fraction with its rounded step and emit colorEdited for a redraw.
    const QSignalBlocker brightness(m_brightness);
    const QSignalBlocker opacity(m_opacity);
    m_wheel->setHsv(m_hue, m_saturation, m_value);
    m_brightness->setValue(steps(m_value));
    m_opacity->setValue(steps(m_alpha));
    // What the user is typing stays until it is entered.
    if (!m_hex->isModified()) {
        const QColor color = currentColor();
        // The alpha digits are shown only when alpha is visible and the colour is not fully
        // opaque; an opaque colour reads "#rrggbb".
        m_hex->setText(hexText(color, m_showsAlpha && color.alpha() < 255));
    }
}

void NJColorWheelPage::edited()
{
    showValues();
    emit colorEdited(currentColor());
}

// The modified flag is cleared before showValues so that the field is rewritten. Invalid text is
// replaced by the colour in force. A colour equal to the current one by rgba is only reformatted,
// and nothing is emitted.
void NJColorWheelPage::hexEntered()
{
    // Leaving the field untouched changes nothing.
    if (!m_hex->isModified())
        return;
    const QColor color = colorFromHexText(m_hex->text().trimmed());
    // A value that does not read as a colour gives way to the colour in force.
    m_hex->setModified(false);
    if (!color.isValid() || color.rgba() == currentColor().rgba()) {
        showValues();
        return;
    }
    setColor(color);
    // The colour is emitted after it passes through the HSV fractions. With alpha hidden it
    // therefore goes out opaque, whatever the typed text held.
    emit colorEdited(currentColor());
}
