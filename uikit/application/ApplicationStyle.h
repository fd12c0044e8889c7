#pragma once

#include <QProxyStyle>

// The application's widget style: the one Qt chose (Fusion unless -style says otherwise),
// with check boxes, radio buttons and menu separators drawn to stand out from their
// ground in the light and the dark theme.
class ApplicationStyle final : public QProxyStyle {
    Q_OBJECT
public:
    // An indicator's edge and mark and a separator stand this far from their ground.
    static constexpr double kIndicatorContrast = 3.5;

    explicit ApplicationStyle(const QString& baseStyleName);

    // Another instance over the base of the application's current style.
    static ApplicationStyle* overApplicationBase();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    static void drawIndicator(bool round, const QStyleOption& option, QPainter& painter);
    static void drawSeparator(const QStyleOption& option, QPainter& painter);
};
