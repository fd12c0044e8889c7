/*
 * Paints a shadow window's rounded background and keeps it in step with the application's light or
 * dark appearance. The constructor and every appearance change go through applyTint, which stores
 * the theme tint and, only when the visual-effect view is available, puts it into the palette's
 * Window role with auto-fill on. fillWindowBackground first clears the rounded area. Without the
 * effect view it then lays down a named pattern and a black or white title band. Last, it fills
 * underneath everything with the palette's Window colour. setContentView gives the content view
 * the current appearance name, and each appearance change passes it on again.
 */
#include "uikit/windows/WNJVisualEffectWindow.h"

#include "uikit/views/BezierPathAdditions.h"
#include "uikit/application/NJApplication.h"
#include "uikit/application/ThemeColors.h"
#include "uikit/application/NamedImage.h"
#include "uikit/views/ViewAdditions.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QString appearanceName()
{
    NJApplication* app = NJApplication::sharedApplication();
    // Without an application instance the name is an empty QString, and that empty value is what
    // the content view's property receives.
    return app ? QString::fromStdString(app->getAppAppearanceName()) : QString();
}

} // namespace

WNJVisualEffectWindow::WNJVisualEffectWindow(QWidget* parent, Qt::WindowFlags flags)
    : WNJShadowWindow(parent, flags)
{
    // Sets m_backgroundTintColor before the first paint, so the field holds a tint even when the
    // palette is left untouched.
    applyTint();
}

bool WNJVisualEffectWindow::useVisualEffectView()
{
    // Asks the window's own application(), not the shared instance; no application counts as no
    // effect view, which selects the painted-pattern path.
    NJApplication* app = application();
    return app && app->isVisualEffectViewAvailable();
}

QColor WNJVisualEffectWindow::tintColorFromAppearance()
{
    return themecolors::hex(themecolors::darkMode() ? kDarkTint : kLightTint, 1.0);
}

void WNJVisualEffectWindow::applyTint()
{
    m_backgroundTintColor = tintColorFromAppearance();
    // Without the effect view the palette keeps its own Window colour, and fillWindowBackground
    // uses that as the opaque ground.
    if (!useVisualEffectView())
        return;
    QPalette tinted = palette();
    tinted.setColor(QPalette::Window, m_backgroundTintColor);
    setPalette(tinted);
    setAutoFillBackground(true);
}

void WNJVisualEffectWindow::setContentView(QWidget* view)
{
    // The old view is released with deleteLater. Passing the same view again keeps it. Passing
    // null releases the old view and leaves no content view.
    if (m_contentView && m_contentView != view)
        m_contentView->deleteLater();
    m_contentView = view;
    if (!view)
        return;
    viewadditions::embedView(this, view);
    view->setProperty(viewadditions::kAppearanceProperty, appearanceName());
}

void WNJVisualEffectWindow::applicationAppearanceDidChange()
{
    // The base class runs first; then the content view gets the new name, the tint is recomputed,
    // and update() schedules a repaint that uses it.
    WNJShadowWindow::applicationAppearanceDidChange();
    if (m_contentView)
        m_contentView->setProperty(viewadditions::kAppearanceProperty, appearanceName());
    applyTint();
    update();
}

void WNJVisualEffectWindow::addCustomWindowShadow(QWidget* view)
{
    // The custom shadow is added only when there is neither an effect view nor an existing shadow
    // window, so a second call adds no second shadow.
    if (!useVisualEffectView() && !shadowWindow())
        WNJShadowWindow::addCustomWindowShadow(view);
}

bool WNJVisualEffectWindow::darkAppearance() const
{
    return themecolors::darkMode();
}

void WNJVisualEffectWindow::fillWindowBackground(QPainter& painter, const QRectF& rect)
{
    QPainterPath rounded;
    rounded.addRoundedRect(rect, kBackgroundRadius, kBackgroundRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Clear mode wipes the rounded area to transparent, dropping whatever was painted there;
    // SourceOver comes back at once for the normal fills.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(rounded, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!useVisualEffectView()) {
        const bool dark = darkAppearance();
        painter.fillPath(rounded, QBrush(namedImage(QLatin1String(dark ? kDarkPattern : kLightPattern))));
        // The band's upper corners are the rectangle's minimum-y corners on screen.
        const QPainterPath band = bezierpath::createRoundedCornerRect(
            QRectF(rect.x(), rect.y(), rect.width(), kTitleBandHeight),
            roundedcorner::kMinXMinY | roundedcorner::kMaxXMinY, kBackgroundRadius, kBackgroundRadius);
        painter.fillPath(band, dark ? Qt::black : Qt::white);
    }
    // Nothing blurs what lies behind the window here, and text behind it would read
    // through a translucent pattern or content: the ground below is the theme's, opaque,
    // as a window without a compositor paints it.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    // With DestinationOver this fill lands only where the pattern and band left pixels
    // transparent, so it always lies beneath them.
    painter.fillPath(rounded, palette().color(QPalette::Window));
    painter.restore();
}
