/*
 * Builds the about window from its designer form, scales its fixed pixel measures to the text size
 * and draws the program icon. On a dark ground the icon gets a contrasting rim. The constructor
 * sets up the form, sizes the title, draws the icon, and then widens the margins, spacing and both
 * buttons. The buttons' clicks come out as the window's own signals. showIcon runs again on every
 * palette change, so the rim comes and goes with the theme; Escape with no modifier closes the
 * window.
 */
#include "windows/AboutInfoWindow.h"

#include "ui_About.h"

#include "app/statusmenu/AppIcons.h"
#include "uikit/application/ThemeColors.h"
#include "uikit/views/ViewAdditions.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <numbers>

namespace {

// Number of silhouette copies that make up the rim: one every 22.5 degrees around a full turn.
constexpr int kRimSteps = 16;

// The pixmap's shape in one colour, drawn around itself at the distance: a rim.
QPixmap withRim(const QPixmap& icon, const QColor& color, double width)
{
    // First pass: SourceIn keeps the icon's alpha and gives every visible pixel the rim colour,
    // leaving a single-coloured silhouette.
    QPixmap shape(icon.size());
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.drawPixmap(0, 0, icon);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shape.rect(), color);
    }
    // The result keeps the icon's size, so rim copies shifted past the edge are cut off; the
    // caller's inset leaves room for them.
    QPixmap ringed(icon.size());
    ringed.fill(Qt::transparent);
    QPainter painter(&ringed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int step = 0; step < kRimSteps; ++step) {
        // Example: with width 1.5, step 4 gives angle pi/2, so that copy is drawn at (0, 1.5), 1.5
        // pixels below the icon since y grows downward.
        const double angle = 2 * std::numbers::pi * step / kRimSteps;
        painter.drawPixmap(QPointF(width * std::cos(angle), width * std::sin(angle)), shape);
    }
    // The icon goes on top last, so only the part of the silhouettes sticking out past its outline
    // shows as the rim.
    painter.drawPixmap(0, 0, icon);
    return ringed;
}

} // namespace

AboutInfoWindow::AboutInfoWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ui(std::make_unique<Ui::About>())
{
    m_ui->setupUi(this);
    viewadditions::setTitleFont(m_ui->nameText, kTitlePixelSize);
    showIcon();
    // The margins and gaps are drawn for 96 dpi: they grow with the text.
    QLayout* layout = this->layout();
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(viewadditions::scaledPixelSize(margins.left(), this),
                               viewadditions::scaledPixelSize(margins.top(), this),
                               viewadditions::scaledPixelSize(margins.right(), this),
                               viewadditions::scaledPixelSize(margins.bottom(), this));
    layout->setSpacing(viewadditions::scaledPixelSize(layout->spacing(), this));
    // The style's margins are fixed pixels: larger text would fill the buttons edge to
    // edge, so each keeps room of one line's height on either side of its label.
    for (QPushButton* button : {m_ui->homepageButton, m_ui->twitterButton}) {
        const QFontMetrics metrics(button->font());
        // Example: a label 60 pixels wide in a font whose line height is 16 needs at least 60 + 32
        // = 92 pixels.
        button->setMinimumWidth(metrics.horizontalAdvance(button->text()) + 2 * metrics.height());
    }
    // The clicks are re-emitted as this window's signals, so the owner chooses what each button
    // opens.
    connect(m_ui->homepageButton, &QPushButton::clicked, this, &AboutInfoWindow::homepageRequested);
    connect(m_ui->twitterButton, &QPushButton::clicked, this, &AboutInfoWindow::twitterAccountRequested);
}

// Defaulted here, where Ui::About is a complete type, so the unique_ptr can destroy it.
AboutInfoWindow::~AboutInfoWindow() = default;

void AboutInfoWindow::showIcon()
{
    const int size = viewadditions::scaledPixelSize(kIconPixelSize, this);
    // Example: at a text scale of 1.5 the rim is 2.25 pixels, the inset rounds up to 3, and the
    // program icon is drawn 6 pixels smaller than the square.
    const double rim = kRimWidth * viewadditions::textScale(this);
    // Room for the rim inside the pixmap.
    const int inset = static_cast<int>(std::ceil(rim));
    QPixmap icon(size, size);
    icon.fill(Qt::transparent);
    {
        QPainter painter(&icon);
        // The program icon is drawn inset on every side, leaving a transparent border where
        // withRim's shifted copies can land.
        painter.drawPixmap(inset, inset, AppIcons::programIcon().pixmap(size - 2 * inset, size - 2 * inset));
    }
    // On a light ground the icon is shown bare; whether the ground counts as dark is decided from
    // the palette.
    if (themecolors::darkGround(palette()))
        icon = withRim(icon, themecolors::standingOut(palette(), kRimContrast), rim);
    m_ui->iconImage->setPixmap(icon);
}

void AboutInfoWindow::changeEvent(QEvent* event)
{
    // A palette change can switch between light and dark grounds, so the icon is redrawn before
    // the base class handles the event.
    if (event->type() == QEvent::PaletteChange)
        showIcon();
    QWidget::changeEvent(event);
}

void AboutInfoWindow::setupInfo(const QString& version, const QString& copyright)
{
    // Example: version "2.1" fills the single %1 and shows "Version 2.1".
    m_ui->infoText->setText(QString::fromLatin1(kVersionFormat).arg(version));
    m_ui->copyrightText->setText(copyright);
}

QLabel* AboutInfoWindow::infoText() const
{
    return m_ui->infoText;
}

QLabel* AboutInfoWindow::copyrightText() const
{
    return m_ui->copyrightText;
}

QPushButton* AboutInfoWindow::homepageButton() const
{
    return m_ui->homepageButton;
}

QPushButton* AboutInfoWindow::twitterButton() const
{
    return m_ui->twitterButton;
}

void AboutInfoWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape closes the window; with any modifier held, the key goes to the base
    // handler like every other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
