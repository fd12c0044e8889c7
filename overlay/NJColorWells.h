#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A grid of colour wells that share the widget's room, so that they grow with the page.
// A click or Space on a well picks its colour; the arrow keys move between wells.
class NJColorWells final : public QWidget {
    Q_OBJECT
public:
    // An invalid colour is an empty well: only its outline shows.
    using ColorAt = std::function<QColor(int index)>;

    // The colours are read when painted: a source that changes shows at the next paint.
    NJColorWells(int rows, int columns, ColorAt colorAt, QWidget* parent = nullptr);

    int count() const { return m_rows * m_columns; }
    int current() const { return m_current; }
    QRect wellRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void picked(int index, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(int index);

    int m_rows;
    int m_columns;
    ColorAt m_colorAt;
    int m_current = -1;
};
