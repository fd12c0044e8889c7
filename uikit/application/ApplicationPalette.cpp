/*
 * Builds the palette for the light or dark theme, starting from the current style's standard
 * palette, or a default QPalette when no style exists yet. The light theme only moves the
 * highlight until white selected text is readable on it. The dark theme replaces every colour role
 * with fixed grays and blues, then gives disabled text a single mid-gray. Both themes end by
 * deriving the placeholder colour from the finished palette with themecolors::standingOut.
 */
#include "uikit/application/ApplicationPalette.h"

#include "uikit/application/ThemeColors.h"

#include <QApplication>
#include <QStyle>

namespace applicationpalette {

namespace {

// The contrast asked of themecolors both for hints and for the light theme's highlight.
constexpr double kTextContrast = 4.6;

// Hints and placeholders: as far from the text as they can be while still readable.
void setHintText(QPalette& palette)
{
    palette.setColor(QPalette::PlaceholderText, themecolors::standingOut(palette, kTextContrast));
}

} // namespace

QPalette forTheme(bool dark)
{
    // No style exists before the application has set one.
    QPalette palette = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    if (!dark) {
        // Fusion's light blue leaves white selected text short of readable.
        palette.setColor(QPalette::Highlight,
                         themecolors::contrasting(palette.color(QPalette::HighlightedText),
                                                  palette.color(QPalette::Highlight), Qt::black, kTextContrast));
        setHintText(palette);
        return palette;
    }
    const QColor window(0x32, 0x32, 0x32);
    const QColor text(0xf0, 0xf0, 0xf0);
    const QColor disabledText(0x80, 0x80, 0x80);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x46, 0x46, 0x46));
    palette.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    palette.setColor(QPalette::Dark, QColor(0x1a, 0x1a, 0x1a));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x65, 0xca));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6c, 0xa4, 0xff));
    palette.setColor(QPalette::LinkVisited, QColor(0xb0, 0x8c, 0xff));
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    // setColor without a group set every group above; this overrides only the Disabled group of
    // the three text roles, so disabled grounds keep their active colours.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    // Runs last so the hint colour is measured against the final dark colours.
    setHintText(palette);
    return palette;
}

} // namespace applicationpalette
