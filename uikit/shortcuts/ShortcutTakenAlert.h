#pragma once

#include <QMessageBox>

// The alert that refuses a key combination already in use: a warning, not an error,
// with the program's name as its window title and the refusal as its headline.
class ShortcutTakenAlert final : public QMessageBox {
    Q_OBJECT
public:
    static constexpr const char* kWindowTitle = "Vendrel";

    ShortcutTakenAlert(const QString& headline, const QString& message, const QString& button,
                       QWidget* parent = nullptr);
};
