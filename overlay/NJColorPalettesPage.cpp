/*
 * Shows two NJColorWells grids: the basic colours from QColorDialog::standardColor and the custom
 * colours from the dialog's shared custom list. Well indexes run along rows and are mapped to Qt's
 * slots, which run down columns. Picking a valid colour emits colorEdited with the current
 * opacity. Clicking a custom well also chooses the slot that Add Current Color fills next, and
 * after each addition that slot moves on cyclically. setColor and setShowsAlpha only record state
 * and emit nothing.
 */
#include "overlay/NJColorPalettesPage.h"

#include "overlay/NJColorWells.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <bitset>

namespace {

constexpr int kColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kCustomRows = 2;
constexpr int kCustomCount = kColumns * kCustomRows;

// The custom colours given in this run. Qt starts every custom colour as opaque white: a
// white one not given here is an empty slot.
std::bitset<kCustomCount>& givenCustomColors()
{
    // A function-local static lasts for the whole process, and this file never clears its bits.
    static std::bitset<kCustomCount> given;
    return given;
}

QColor customColor(int slot)
{
    const QColor color = QColorDialog::customColor(slot);
    // A white slot not given in this run shows as empty (an invalid colour); a white that was
    // given shows as white.
    const bool empty = color == QColor(Qt::white) && !givenCustomColors().test(static_cast<std::size_t>(slot));
    return empty ? QColor() : color;
}

// Qt numbers its colours down the columns; the wells count along the rows.
int slot(int index, int rows)
{
    // For example, index 9 with 2 rows is row 1, column 1: 9/8 + (9%8)·2 = slot 3.
    return index / kColumns + (index % kColumns) * rows;
}

} // namespace

NJColorPalettesPage::NJColorPalettesPage(QWidget* parent)
    : NJColorPage(parent)
    , m_basic(new NJColorWells(
          kBasicRows, kColumns, [](int index) { return QColorDialog::standardColor(slot(index, kBasicRows)); }, this))
    , m_custom(new NJColorWells(
          kCustomRows, kColumns, [](int index) { return customColor(slot(index, kCustomRows)); }, this))
    , m_add(new QPushButton(tr("Add Current Color"), this))
{
    setObjectName(QStringLiteral("colorPalettesPage"));
    m_basic->setObjectName(QStringLiteral("basicColorWells"));
    m_custom->setObjectName(QStringLiteral("customColorWells"));
    m_add->setObjectName(QStringLiteral("addCustomColorButton"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(new QLabel(tr("Basic colors"), this));
    // The stretch factors equal the row counts, so the two grids split the extra height 6 to 2.
    layout->addWidget(m_basic, kBasicRows);
    // The addition heads the wells it fills.
    auto* customHeading = new QHBoxLayout;
    customHeading->addWidget(new QLabel(tr("Custom colors"), this));
    customHeading->addStretch();
    customHeading->addWidget(m_add);
    layout->addLayout(customHeading);
    layout->addWidget(m_custom, kCustomRows);
    connect(m_basic, &NJColorWells::picked, this, [this](int, const QColor& color) { picked(color); });
    connect(m_custom, &NJColorWells::picked, this, [this](int index, const QColor& color) {
        // Every click on a custom well, empty or not, chooses that slot for the next addition.
        m_nextCustom = slot(index, kCustomRows);
        // An empty slot is only chosen as the next one to fill.
        if (color.isValid())
            picked(color);
    });
    connect(m_add, &QPushButton::clicked, this, [this] { addCustomColor(); });
}

void NJColorPalettesPage::setColor(const QColor& color)
{
    m_color = color;
}

void NJColorPalettesPage::setShowsAlpha(bool shows)
{
    m_showsAlpha = shows;
}

void NJColorPalettesPage::picked(const QColor& color)
{
    QColor edited = color.toRgb();
    // With alpha hidden the picked colour is opaque; otherwise it takes the opacity of the colour
    // being edited.
    edited.setAlphaF(m_showsAlpha ? m_color.alphaF() : 1.0F);
    // Kept so that a later addition stores the picked colour.
    m_color = edited;
    emit colorEdited(edited);
}

void NJColorPalettesPage::addCustomColor()
{
    // Stores the current colour, opacity included, in Qt's shared custom list.
    QColorDialog::setCustomColor(m_nextCustom, m_color);
    givenCustomColors().set(static_cast<std::size_t>(m_nextCustom));
    // Wraps to slot 0 after the last slot Qt reports.
    m_nextCustom = (m_nextCustom + 1) % QColorDialog::customCount();
    // The wells read their colours when painting, so they repaint to show the new one.
    m_custom->update();
}
