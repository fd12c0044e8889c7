#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidget>

// One tab of the editor's tab bar: a borderless button, and a rounded fill behind it
// while selected.
class NJTBView final : public QWidget {
    Q_OBJECT
public:
    // Sizes at 96 dpi; they grow with the text.
    static constexpr int kWidth = 36;
    static constexpr int kButtonHeight = 25;
    static constexpr int kIconSide = 16;
    static constexpr double kRadius = 5;

    explicit NJTBView(const QRect& frame, QWidget* parent = nullptr);

    // A tab's width where the view shows: grown with the text.
    static int tabWidth(const QWidget* view);

    QToolButton* button() const { return m_button; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButton();

    QPointer<QToolButton> m_button;
    bool m_selected = false;
};
