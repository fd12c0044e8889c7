/*
 * Proxies a named base style, drawing checkbox and radio indicators and text-less menu separators
 * itself and passing every other element to the base. Indicators scale every width and radius from
 * the smaller side of their rectangle, and take their colours from the palette through themecolors
 * so marks and rings reach kIndicatorContrast against both field and window. Separators fill the
 * menu ground and draw a one-pixel line whose colour and margin are derived from the palette and
 * the device's dpi.
 */
#include "uikit/application/ApplicationStyle.h"

#include "uikit/application/ThemeColors.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

// Wide enough that an antialiased ring keeps pixels of its full colour.
constexpr double kEdgeWidthPerSide = 1.5 / 14;
// Fractions of the indicator's side: for a 14-pixel side the mark is 2 wide, corners 2, the dot 7.
constexpr double kMarkWidthPerSide = 1.0 / 7;
constexpr double kCornerPerSide = 1.0 / 7;
constexpr double kDotPerSide = 0.5;
// At 96 dpi the separator margin is 5 pixels; at 144 dpi it becomes qRound(7.5) = 8.
constexpr int kSeparatorMargin = 5;
constexpr double kDefaultDpi = 96.0;
// Fusion draws a menu's ground this much lighter than the field colour.
constexpr int kMenuGroundLighter = 108;

// The mark of a chosen indicator: the highlight, lightened or darkened until it stands
// out on the field inside and the window around.
QColor markColor(const QPalette& palette)
{
    // Adjusts the highlight twice toward the text colour: first against the field, then that
    // result against the window.
    const QColor toward = palette.color(QPalette::Text);
    const QColor onField = themecolors::contrasting(palette.color(QPalette::Base), palette.color(QPalette::Highlight),
                                                    toward, ApplicationStyle::kIndicatorContrast);
    return themecolors::contrasting(palette.color(QPalette::Window), onField, toward,
                                    ApplicationStyle::kIndicatorContrast);
}

} // namespace

ApplicationStyle::ApplicationStyle(const QString& baseStyleName)
    : QProxyStyle(QStyleFactory::create(baseStyleName))
{
}

// Unwraps one proxy so the new style's base is the style beneath it, found by name; the result is
// allocated with new and has no parent.
ApplicationStyle* ApplicationStyle::overApplicationBase()
{
    const QStyle* current = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(current))
        current = proxy->baseStyle();
    return new ApplicationStyle(current->name());
}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    // Only these two primitives are drawn here; everything else goes to the base.
    if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) {
        drawIndicator(element == PE_IndicatorRadioButton, *option, *painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Only separators without text; a separator that carries a text goes to the base.
    if (element == CE_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator
        && item->text.isEmpty()) {
        drawSeparator(*option, *painter);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ApplicationStyle::drawIndicator(bool round, const QStyleOption& option, QPainter& painter)
{
    const QPalette& palette = option.palette;
    // A 16 by 20 rectangle gives side 16 and an edge of about 1.71; the square box is centred and
    // inset by half the pen, so the stroke stays inside it.
    const double side = std::min(option.rect.width(), option.rect.height());
    const double edgeWidth = std::max(1.0, side * kEdgeWidthPerSide);
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option.rect).center());
    box.adjust(edgeWidth / 2, edgeWidth / 2, -edgeWidth / 2, -edgeWidth / 2);
    const QColor mark = markColor(palette);
    const bool on = option.state & State_On;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring takes the mark colour when on, else a colour standing out from the palette.
    painter.setPen(QPen(on ? mark : themecolors::standingOut(palette, kIndicatorContrast), edgeWidth));
    painter.setBrush(palette.color(QPalette::Base));
    const double corner = side * kCornerPerSide;
    if (round)
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, corner, corner);

    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    // A round indicator gets a dot when on; a square one gets a check when on, a dash when partly
    // checked, and nothing but the ring otherwise.
    if (round && on) {
        QRectF dot(0, 0, side * kDotPerSide, side * kDotPerSide);
        dot.moveCenter(box.center());
        painter.drawEllipse(dot);
    } else if (!round && (on || option.state & State_NoChange)) {
        // Maps fractions of the box to points, so the mark scales with the indicator.
        const auto at = [&box](double x, double y) {
            return QPointF(box.left() + box.width() * x, box.top() + box.height() * y);
        };
        QPainterPath path;
        if (on) {
            path.moveTo(at(0.2, 0.52));
            path.lineTo(at(0.42, 0.74));
            path.lineTo(at(0.8, 0.28));
        } else {
            path.moveTo(at(0.22, 0.5));
            path.lineTo(at(0.78, 0.5));
        }
        painter.strokePath(path, QPen(mark, side * kMarkWidthPerSide, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.restore();
}

void ApplicationStyle::drawSeparator(const QStyleOption& option, QPainter& painter)
{
    // Matches the ground the base draws under menus, so the filled strip does not show.
    const QColor ground = option.palette.color(QPalette::Base).lighter(kMenuGroundLighter);
    const QColor line = themecolors::contrasting(ground, ground, option.palette.color(QPalette::Text),
                                                 kIndicatorContrast);
    const int margin = qRound(kSeparatorMargin * painter.device()->logicalDpiY() / kDefaultDpi);
    painter.save();
    painter.fillRect(option.rect, ground);
    const int y = option.rect.center().y();
    // A one-pixel line on the strip's middle row, with the margin left clear at each end.
    painter.fillRect(QRect(option.rect.left() + margin, y, option.rect.width() - 2 * margin, 1), line);
    painter.restore();
}
