/*
 * A QMenu that swallows Alt presses, overrides and releases before the menu's own key handling
 * sees them. When a modified key combination exactly matches the shortcut of a visible, enabled
 * entry, it closes and runs that entry. When opened above the cursor, it keeps its bottom edge in
 * place as its height changes. It draws with StatusMenuStyle layered over the application's base
 * style.
 */
#include "StatusMenuWidget.h"

#include "app/statusmenu/StatusMenuStyle.h"
#include "uikit/application/ApplicationStyle.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

bool isAltKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Alt || event.key() == Qt::Key_AltGr;
}

} // namespace

StatusMenuWidget::StatusMenuWidget(QWidget* parent)
    : QMenu(parent)
{
    setObjectName("statusMenu");
    auto* style = new StatusMenuStyle(ApplicationStyle::overApplicationBase());
    style->setParent(this);
    setStyle(style);
}

bool StatusMenuWidget::event(QEvent* event)
{
    // Accepting the override makes the Alt key arrive here as an ordinary key press instead of
    // firing a shortcut elsewhere.
    if (event->type() == QEvent::ShortcutOverride && isAltKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QMenu::event(event);
}

void StatusMenuWidget::keyPressEvent(QKeyEvent* event)
{
    if (isAltKey(*event) || triggerShortcut(*event))
        return;
    QMenu::keyPressEvent(event);
}

void StatusMenuWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (isAltKey(*event))
        return;
    QMenu::keyReleaseEvent(event);
}

bool StatusMenuWidget::triggerShortcut(const QKeyEvent& event)
{
    // Bare keys, with or without the keypad modifier, are left to the menu's normal navigation.
    if (event.modifiers() == Qt::NoModifier || event.modifiers() == Qt::KeypadModifier)
        return false;
    const QKeySequence pressed(event.keyCombination());
    for (QAction* action : actions()) {
        if (action->isVisible() && action->isEnabled() && !action->shortcut().isEmpty()
            && action->shortcut().matches(pressed) == QKeySequence::ExactMatch) {
            close();
            action->trigger();
            return true;
        }
    }
    return false;
}

void StatusMenuWidget::showEvent(QShowEvent* event)
{
    QMenu::showEvent(event);
    // A menu whose centre lies above the cursor was opened upwards, so resizeEvent shifts it by
    // the change in height. Example: grown from 200 to 260 pixels, it moves up 60, and its bottom
    // edge stays where it was.
    m_keepsBottomEdge = geometry().center().y() < QCursor::pos().y();
}

void StatusMenuWidget::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    if (isVisible() && m_keepsBottomEdge && event->oldSize().isValid())
        move(x(), y() + event->oldSize().height() - height());
}
