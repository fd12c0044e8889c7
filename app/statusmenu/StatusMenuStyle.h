#pragma once

#include <QProxyStyle>

// The application's style, with the groups' titles drawn flat and in the text colour,
// not etched and greyed as disabled entries are.
class StatusMenuStyle final : public QProxyStyle {
    Q_OBJECT
public:
    // Marks an action as a group's title.
    static constexpr const char* kGroupTitleProperty = "groupTitle";

    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
