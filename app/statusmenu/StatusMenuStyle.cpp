/*
 * Adjusts a proxy style for the status menu. Etching of disabled text is switched off for every
 * widget drawn with this style. A menu item whose action carries the group-title property gets the
 * active text colours copied into its disabled palette, so it stays unselectable but reads as
 * normal text.
 */
#include "StatusMenuStyle.h"

#include <QAction>
#include <QMenu>
#include <QStyleOptionMenuItem>

int StatusMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    return hint == SH_EtchDisabledText ? 0 : QProxyStyle::styleHint(hint, option, widget, returnData);
}

void StatusMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    // The action under the centre of the item's rectangle tells which entry is being drawn;
    // anything other than a menu item in a QMenu goes straight to the base style.
    const QAction* action = item && menu && element == CE_MenuItem ? menu->actionAt(item->rect.center()) : nullptr;
    if (!action || !action->property(kGroupTitleProperty).toBool()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // A title is read, never chosen: it keeps the disabled state but the text colours.
    QStyleOptionMenuItem title(*item);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        title.palette.setColor(QPalette::Disabled, role, item->palette.color(QPalette::Active, role));
    QProxyStyle::drawControl(element, &title, painter, widget);
}
