#include "windows/AfterRepaint.h"

#include "foundation/Scheduler.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

AfterRepaint::AfterRepaint(QWidget* window, std::function<void()> block)
    : QObject(window)
    , m_block(std::move(block))
{
    window->installEventFilter(this);
    // Nothing may be pending: ask for the repaint.
    window->update();
}

bool AfterRepaint::eventFilter(QObject* watched, QEvent* event)
{
    // A window repaints on its update request; the block runs after it is handled.
    if (event->type() == QEvent::UpdateRequest) {
        watched->removeEventFilter(this);
        QPointer<AfterRepaint> self(this);
        Scheduler::current().post([self] {
            if (!self)
                return;
            const std::function<void()> block = std::move(self->m_block);
            self->deleteLater();
            block();
        });
    }
    return false;
}
