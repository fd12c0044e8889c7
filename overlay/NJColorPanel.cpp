/*
 * Builds one shared colour panel: a parentless window whose content view stacks the wheel,
 * sliders, spectrum and palettes pages under a magnifier button. Each page gets a drawn toolbar
 * icon and the list of mode numbers it serves. A global picker mask filters which pages reach the
 * toolbar and which modes setMode honours. The panel keeps the current colour: setColor pushes it
 * to every page, while an edit on one page is copied to the others and announced through
 * colorChanged.
 */
#include "NJColorPanel.h"

#include "overlay/NJColorDialogPage.h"
#include "overlay/NJColorPalettesPage.h"
#include "overlay/NJColorSlidersPage.h"
#include "overlay/NJColorWheelPage.h"
#include "uikit/application/NamedImage.h"
#include "uikit/views/ViewAdditions.h"

#include <QApplication>
#include <QConicalGradient>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Side of a toolbar icon in unscaled units; the shapes are drawn inside an 18-unit box inset by 2
// on each side.
constexpr int kIconSize = 22;
constexpr int kMagnifierSize = 28;
constexpr const char* kMagnifierImage = "loupe-18";

// Bit n set allows mode n, and all modes start allowed. Every panel shares it, and toolbarItems
// and setMode read it on each call, so a change applies from the next call.
unsigned s_pickerMask = NJColorPanel::kAllModesMask;
QPointer<NJColorPanel> s_shared;

// The toolbar pictures belong to the panel itself, as its pages do. They are drawn as
// large as the tabs show them, where larger fonts grow the tabs.
QIcon drawnIcon(int mode)
{
    // With a text scale of 1.5 the pixmap is 33 pixels square, and the painter's scale lets the
    // shapes below keep drawing in 22-unit coordinates.
    const double scale = viewadditions::textScale();
    QPixmap pixmap(QSize(kIconSize, kIconSize) * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QRectF box(2, 2, kIconSize - 4, kIconSize - 4);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    switch (mode) {
    case NJColorPanel::Wheel: {
        QConicalGradient hues(box.center(), 0);
        // Seven stops for six hues: i % 6 makes the stop at 1.0 repeat hue 0, which closes the
        // ring without a seam.
        for (int i = 0; i <= 6; ++i)
            hues.setColorAt(i / 6.0, QColor::fromHsvF(static_cast<float>(i % 6) / 6.0F, 1.0F, 1.0F));
        painter.setBrush(hues);
        painter.drawEllipse(box);
        break;
    }
    case NJColorPanel::RGB: {
        const QColor bars[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            painter.setBrush(bars[i]);
            // The bars start 1, 7 and 13 units below the box top and are 4 high, with widths of
            // 0.5, 0.7 and 0.9 of the 18-unit box: 9, 12.6 and 16.2.
            painter.drawRoundedRect(QRectF(box.x(), box.y() + 1 + i * 6.0, box.width() * (0.5 + 0.2 * i), 4), 2, 2);
        }
        break;
    }
    case NJColorPanel::CustomPalette: {
        QLinearGradient hues(box.topLeft(), box.topRight());
        for (int i = 0; i <= 6; ++i)
            hues.setColorAt(i / 6.0, QColor::fromHsvF(static_cast<float>(i % 6) / 6.0F, 1.0F, 1.0F));
        painter.setBrush(hues);
        painter.drawRect(box);
        // A fade from clear at the top to white at the bottom, laid over the hue strip, pales its
        // colours downward.
        QLinearGradient fade(box.topLeft(), box.bottomLeft());
        fade.setColorAt(0, QColor(255, 255, 255, 0));
        fade.setColorAt(1, Qt::white);
        painter.fillRect(box, fade);
        break;
    }
    // Any other mode, ColorList among them, gets a two-by-two grid of cells.
    default: {
        const QColor cells[] = {QColor(0xe5, 0x39, 0x35), QColor(0xfb, 0xc0, 0x2d), QColor(0x43, 0xa0, 0x47),
                                QColor(0x1e, 0x88, 0xe5)};
        const double half = box.width() / 2;
        for (int i = 0; i < 4; ++i) {
            painter.setBrush(cells[i]);
            // half is 9, so each cell is 8 units square with a 1-unit gap between cells.
            painter.drawRect(QRectF(box.x() + (i % 2) * half, box.y() + (i / 2) * half, half - 1, half - 1));
        }
        break;
    }
    }
    return QIcon(pixmap);
}

bool allowed(const std::vector<int>& modes)
{
    // True when any listed mode has its bit set in the mask; mode 3, for instance, tests 1U << 3 =
    // 8. An empty list gives false.
    return std::any_of(modes.begin(), modes.end(), [](int mode) { return (s_pickerMask & (1U << mode)) != 0; });
}

} // namespace

NJColorPanel& NJColorPanel::sharedColorPanel()
{
    // It lives as long as the application object, and goes first as that ends: its
    // widgets must not outlive the application.
    if (!s_shared) {
        // Made on the first call and reused after that; once it has been deleted, the QPointer is
        // null and the next call makes a new panel.
        s_shared = new NJColorPanel(QCoreApplication::instance());
        qAddPostRoutine([] { delete s_shared.data(); });
    }
    return *s_shared;
}

bool NJColorPanel::sharedColorPanelExists()
{
    return s_shared != nullptr;
}

void NJColorPanel::setPickerMask(unsigned mask)
{
    s_pickerMask = mask;
}

unsigned NJColorPanel::pickerMask()
{
    return s_pickerMask;
}

// m_window has no parent and belongs to the panel: the destructor deletes it, along with the
// content view and pages it holds.
NJColorPanel::NJColorPanel(QObject* parent)
    : QObject(parent)
    , m_window(new QWidget)
{
    m_window->setObjectName(QStringLiteral("colorPanel"));
    m_window->resize(kWidth, kHeight);
    m_content = new QWidget(m_window);
    m_content->setObjectName(QStringLiteral("colorPanelContentView"));
    m_content->setGeometry(0, 0, kWidth, kHeight);
    m_pages = new QStackedWidget(m_content);

    // Kept in a variable because its screen-colour button is taken out of it before the page is
    // added.
    auto* spectrum = new NJColorDialogPage;
    // The magnifier sits in the content view itself, over every page.
    QPushButton* magnifier = spectrum->pickScreenColorButton();
    magnifier->setParent(m_content);
    magnifier->setObjectName(QStringLiteral("magnifierButton"));
    // The tooltip is the button's text without the & that marks its shortcut letter.
    magnifier->setToolTip(magnifier->text().remove(u'&'));
    magnifier->setFlat(true);
    // Without its picture the button keeps Qt's title.
    if (const QPixmap loupe = scaledNamedImage(QString::fromLatin1(kMagnifierImage)); !loupe.isNull()) {
        magnifier->setIcon(QIcon(loupe));
        magnifier->setIconSize(loupe.size());
        magnifier->setText(QString());
        const int side = viewadditions::scaledPixelSize(kMagnifierSize);
        magnifier->setFixedSize(side, side);
    }
    magnifier->show();
    m_magnifier = magnifier;

    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 2, 8, 0);
    top->addWidget(magnifier);
    top->addStretch();
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);

    // Pages are added in toolbar order. Each lists the mode numbers it serves, and the sliders
    // page serves four.
    addPage(new NJColorWheelPage, QStringLiteral("wheel"), tr("Color Wheel"), {Wheel});
    addPage(new NJColorSlidersPage, QStringLiteral("sliders"), tr("Color Sliders"), {Gray, RGB, CMYK, HSB});
    addPage(spectrum, QStringLiteral("spectrum"), tr("Spectrum"), {CustomPalette});
    addPage(new NJColorPalettesPage, QStringLiteral("palettes"), tr("Color Palettes"), {ColorList});
    // Runs after every page is added, so each page starts from the panel's colour; setMode(Wheel)
    // then shows the wheel page if the mask allows it.
    setColor(m_color);
    setMode(Wheel);
}

NJColorPanel::~NJColorPanel()
{
    // The content view may have been moved into another widget; taking it back lets deleting the
    // window delete it and its pages too.
    if (m_content && m_content->parent() != m_window)
        m_content->setParent(m_window);
    delete m_window;
}

void NJColorPanel::addPage(NJColorPage* page, const QString& identifier, const QString& toolTip,
                           std::vector<int> modes)
{
    m_pages->addWidget(page);
    // A page with several modes gets the RGB icon; a page with one mode gets that mode's icon.
    NJColorPanelToolbarItem item {identifier, toolTip, drawnIcon(modes.size() > 1 ? RGB : modes.front())};
    m_pageList.push_back({page, std::move(item), std::move(modes)});
    // The page is passed along so pageEdited can skip it when copying the colour to the others.
    connect(page, &NJColorPage::colorEdited, this, [this, page](const QColor& color) { pageEdited(page, color); });
}

void NJColorPanel::setContentView(QWidget* view)
{
    if (!view)
        return;
    m_content = view;
    view->setParent(m_window);
    view->setGeometry(0, 0, m_window->width(), m_window->height());
}

std::vector<NJColorPanelToolbarItem> NJColorPanel::toolbarItems() const
{
    std::vector<NJColorPanelToolbarItem> items;
    // Items keep the order the pages were added in; a page none of whose modes the mask allows is
    // left out.
    for (const Page& page : m_pageList) {
        if (allowed(page.modes))
            items.push_back(page.item);
    }
    return items;
}

QString NJColorPanel::selectedItemIdentifier() const
{
    for (const Page& page : m_pageList) {
        if (page.page == m_pages->currentWidget())
            return page.item.identifier;
    }
    return {};
}

void NJColorPanel::performToolbarItem(const NJColorPanelToolbarItem& item)
{
    for (const Page& page : m_pageList) {
        if (page.item.identifier == item.identifier)
            m_pages->setCurrentWidget(page.page);
    }
}

void NJColorPanel::setMode(int mode)
{
    for (const Page& page : m_pageList) {
        // A page is skipped unless it serves the mode and the mask allows that mode, so an
        // unserved or masked mode changes nothing. setMode(CMYK), for example, shows the sliders
        // page and passes the mode number to it as its model.
        if (std::find(page.modes.begin(), page.modes.end(), mode) == page.modes.end() || !allowed({mode}))
            continue;
        m_pages->setCurrentWidget(page.page);
        if (auto* sliders = qobject_cast<NJColorSlidersPage*>(page.page))
            sliders->setModel(static_cast<NJColorSlidersPage::Model>(mode));
    }
}

int NJColorPanel::mode() const
{
    // The sliders page reports its own model, which the chooser may have changed. Other pages
    // report their first mode, and Wheel is the fallback.
    if (const auto* sliders = qobject_cast<const NJColorSlidersPage*>(m_pages->currentWidget()))
        return sliders->model();
    for (const Page& page : m_pageList) {
        if (page.page == m_pages->currentWidget())
            return page.modes.front();
    }
    return Wheel;
}

QWidget* NJColorPanel::currentPage() const
{
    return m_pages->currentWidget();
}

void NJColorPanel::setColor(const QColor& color)
{
    // An invalid colour is ignored. No colorChanged is emitted here: only edits made on a page
    // announce a change.
    if (!color.isValid())
        return;
    m_color = color;
    for (const Page& page : m_pageList)
        page.page->setColor(color);
}

void NJColorPanel::setShowsAlpha(bool shows)
{
    m_showsAlpha = shows;
    for (const Page& page : m_pageList)
        page.page->setShowsAlpha(shows);
}

void NJColorPanel::pageEdited(NJColorPage* source, const QColor& color)
{
    if (!color.isValid())
        return;
    m_color = color;
    // Every page but the edited one takes the new colour, and listeners are then told once.
    for (const Page& page : m_pageList) {
        if (page.page != source)
            page.page->setColor(color);
    }
    emit colorChanged();
}
