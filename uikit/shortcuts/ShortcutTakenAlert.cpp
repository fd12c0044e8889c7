#include "uikit/shortcuts/ShortcutTakenAlert.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr QChar kNoBreakSpace(0x00A0);
constexpr double kWidestShare = 0.8;

} // namespace

ShortcutTakenAlert::ShortcutTakenAlert(const QString& headline, const QString& message, const QString& button,
                                       QWidget* parent)
    : QMessageBox(QMessageBox::Warning, QString::fromLatin1(kWindowTitle), headline, QMessageBox::NoButton, parent,
                  Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    // The headline stays on one line where the screen has the room: larger fonts would
    // otherwise wrap its last word alone onto a line.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? static_cast<int>(screen->availableGeometry().width() * kWidestShare) : 0;
    if (fontMetrics().horizontalAdvance(headline) < room)
        setText(QString(headline).replace(QLatin1Char(' '), kNoBreakSpace));
    setInformativeText(message);
    addButton(button, QMessageBox::AcceptRole);
}
