#pragma once

#include <QColor>
#include <QWidget>

// The colour being edited, over a checkerboard where it lets the ground through.
class NJColorPreview final : public QWidget {
    Q_OBJECT
public:
    explicit NJColorPreview(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::white;
};
