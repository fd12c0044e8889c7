/*
 * An item delegate that paints one row of the format table: a group icon at the left, then the
 * format's name, with the rendered export text below it, elided to fit. Colours and the icon's
 * name depend on whether the row is the table's selected format and on dark mode. paint() resolves
 * the model row into a format through the table's content controller and hands it to paintRow. The
 * table also calls paintRow directly while it animates rows. Each lookup copes with a missing row
 * or table.
 */
#include "NJFormatCellView.h"

#include "formats/color/Color.h"
#include "uikit/application/QtColor.h"
#include "overlay/NJFormatTableView.h"
#include "overlay/NJSearchArrayController.h"
#include "uikit/application/NamedImage.h"
#include "uikit/application/ThemeColors.h"
#include "uikit/views/ViewAdditions.h"
#include "uikit/windows/WNJVisualEffectWindow.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>

namespace {

constexpr int kIconSide = 24;
constexpr int kIconMargin = 8;
// The text starts kTextLeft scaled pixels from the row's left, past the icon margin and icon (8 +
// 24 at base size). The right margin stays unscaled.
constexpr int kTextLeft = 48;
constexpr int kTextRightMargin = 36;

// The colour goes through the program's Color type as sRGB to get its invertedSelectColor, then
// back into a QColor.
QColor invertedSelectColor(const QColor& color)
{
    return qtcolor::fromColor(Color::sRGB(color.redF(), color.greenF(), color.blueF(), color.alphaF())
                                       .invertedSelectColor());
}

} // namespace

NJFormatCellView::NJFormatCellView(NJFormatTableView* table)
    : QStyledItemDelegate(table)
    , m_table(table)
{
}

QString NJFormatCellView::formatValue(const std::optional<QVFormatDefinition>& row) const
{
    // kNoValue fills the row when there is no format or no table. A format the table has no text
    // for yet shows as empty.
    if (!row || !m_table)
        return QString::fromLatin1(kNoValue);
    return m_table->shownExportFormatForName(row->name());
}

bool NJFormatCellView::isSelected(const std::optional<QVFormatDefinition>& row) const
{
    // Selection here means the table's selectedFormat, not Qt's selection model. An empty row is
    // never selected.
    return row && m_table && m_table->selectedFormat() == row;
}

bool NJFormatCellView::imageHidden(const std::optional<QVFormatDefinition>& row) const
{
    // The image counts as hidden whenever the visual effect view is off or the row is not
    // selected.
    return !WNJVisualEffectWindow::useVisualEffectView() || !isSelected(row);
}

QString NJFormatCellView::formatImageName(const std::optional<QVFormatDefinition>& row) const
{
    if (!row)
        return {};
    // The group is lowercased here; buttonImageName only swaps spaces for underscores.
    return buttonImageName(QString::fromStdString(row->group()).toLower(), isSelected(row), themecolors::darkMode());
}

QString NJFormatCellView::buttonImageName(const QString& group, bool active, bool darkMode)
{
    // The group is copied because replace() changes the string in place. For example, group "web
    // colors" unselected in dark mode gives "format-icon_web_colors-inv". When selected it gives
    // "format-icon_web_colors-active" in either theme.
    QString name = QStringLiteral("format-icon_") + QString(group).replace(QLatin1Char(' '), QLatin1Char('_'));
    if (active)
        return name + QStringLiteral("-active");
    return darkMode ? name + QStringLiteral("-inv") : name;
}

QColor NJFormatCellView::formatNameColor(bool selected, bool darkMode, const QColor& selectionColor)
{
    if (selected)
        return invertedSelectColor(selectionColor);
    return darkMode ? QColor(Qt::white) : QColor(Qt::black);
}

QColor NJFormatCellView::exportFormatColor(bool selected, bool darkMode)
{
    if (selected)
        return QColor(Qt::white);
    // Quieter than the name, yet readable on the rows' textured ground.
    return darkMode ? QColor::fromRgbF(1, 1, 1, 0.6f) : QColor::fromRgbF(0, 0, 0, 0.6f);
}

void NJFormatCellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const NJSearchArrayController* controller = m_table ? m_table->contentController() : nullptr;
    // Without a table or controller the row resolves to nullopt and is drawn empty with kNoValue.
    paintRow(painter, option,
             controller ? controller->currentObjectAtIndex(static_cast<std::size_t>(index.row())) : std::nullopt);
}

void NJFormatCellView::paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                                const std::optional<QVFormatDefinition>& row) const
{
    // Both conditions must hold. blinkSelection clears only Qt's selection, and that alone
    // switches the highlight off.
    const bool selected = isSelected(row) && option.state.testFlag(QStyle::State_Selected);
    const bool dark = themecolors::darkMode();
    const QColor selectionColor = option.palette.color(QPalette::Active, QPalette::Highlight);
    const QRect rect = option.rect;

    painter->save();
    // Without vibrancy the view draws no highlight of its own: the row paints it.
    if (selected)
        painter->fillRect(rect, selectionColor);
    // The badge and the text beside it grow with the text.
    const QPixmap icon = scaledNamedImage(formatImageName(row), m_table);
    const int iconSide = viewadditions::scaledPixelSize(kIconSide, m_table);
    const int textLeft = viewadditions::scaledPixelSize(kTextLeft, m_table);
    if (!icon.isNull()) {
        const QRect iconFrame(rect.left() + viewadditions::scaledPixelSize(kIconMargin, m_table),
                              rect.top() + (rect.height() - iconSide) / 2, iconSide, iconSide);
        // The icon keeps its aspect ratio and is centred in the square. A 48×32 pixmap in a 24×24
        // frame becomes 24×16, drawn 4 pixels below the frame's top.
        const QSize size = icon.size().scaled(iconFrame.size(), Qt::KeepAspectRatio);
        painter->drawPixmap(QRect(iconFrame.x() + (iconFrame.width() - size.width()) / 2,
                                  iconFrame.y() + (iconFrame.height() - size.height()) / 2, size.width(), size.height()),
                            icon);
    }

    QFont nameFont = QApplication::font();
    QFont valueFont = nameFont;
    // The value line uses the application font one pixel smaller.
    valueFont.setPixelSize(QFontInfo(nameFont).pixelSize() - 1);
    const QRect text(rect.left() + textLeft, rect.top(), rect.width() - textLeft - kTextRightMargin, rect.height());
    // The name fills the upper half and the value the lower half. For a 40-pixel row, the name
    // gets top+2 with a height of 18, and the value starts at the centre, top+19, with a height of
    // 18.
    const QRect nameRect(text.left(), text.top() + 2, text.width(), text.height() / 2 - 2);
    const QRect valueRect(text.left(), text.center().y(), text.width(), text.height() / 2 - 2);
    painter->setFont(nameFont);
    painter->setPen(formatNameColor(selected, dark, selectionColor));
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      row ? QString::fromStdString(row->name()) : QString());
    painter->setFont(valueFont);
    painter->setPen(exportFormatColor(selected, dark));
    painter->drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(formatValue(row).simplified(), Qt::ElideRight, valueRect.width()));

    // The return glyph shows on the selected row only when the visual effect view is off. Its top
    // is placed at the row's middle minus half its height, and the ascent turns that into a
    // baseline.
    if (selected && imageHidden(row)) {
        painter->setFont(nameFont);
        painter->setPen(option.palette.color(QPalette::Active, QPalette::HighlightedText));
        const QString glyph = QString::fromUtf8(kReturnGlyph);
        const QRect glyphRect = painter->fontMetrics().boundingRect(glyph);
        painter->drawText(QPoint(rect.left() + kReturnGlyphX,
                                 rect.top() + rect.height() / 2 - glyphRect.height() / 2 + painter->fontMetrics().ascent()),
                          glyph);
    }
    painter->restore();
}

QSize NJFormatCellView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every row has the table's rowHeight, or 40 without a table; the width follows the option.
    return {option.rect.width(), m_table ? m_table->rowHeight() : 40};
}
