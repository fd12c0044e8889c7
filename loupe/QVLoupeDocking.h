#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

class QVLoupeController;

// The loupe shown as a live preview at the side of another window (the preferences):
// beside its right edge when that window is in the left half of its screen, else beside
// its left edge, never over it. Docked and picking exclude each other.
class QVLoupeDocking final {
public:
    explicit QVLoupeDocking(QVLoupeController& loupe);

    bool isWindowDocked() const { return !m_parent.isNull(); }
    QWidget* parentWindow() const { return m_parent; }
    void dockToWindow(QWidget* window);
    void unDockWindow();

private:
    // Moves the loupe sideways until what it shows lies outside the host's global frame.
    void keepBeside(const QRectF& host, bool rightEdge, double loupeX);

    QVLoupeController& m_loupe;
    QPointer<QWidget> m_parent;
};
