#pragma once

#include <QProxyStyle>

// The application's style, with the groups' titles drawn flat, not etched as disabled
// entries are.
class StatusMenuStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
