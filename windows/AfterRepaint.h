#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs a block once, on a turn after the window's next repaint: by then what the
// window now looks like has been handed to the display. Deleting it first cancels the
// block.
class AfterRepaint final : public QObject {
public:
    AfterRepaint(QWidget* window, std::function<void()> block);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_block;
};
