/*
 * Builds and keeps the tray menu: pick and overlay items, a history group and a favourites group
 * under bold disabled headers, hidden update and feedback items, then preferences, about and quit.
 * initMenulet inserts a fixed number of hidden entries after each header, once. Each time the menu
 * opens, updateMenulet picks the group to show and fills its entries with colours rendered by the
 * export format's template. createMenuletItem makes the tray icon, whose click pops up the menu or
 * opens the welcome window, depending on whether attachMenu or attachWelcome ran last.
 */
#include "StatusMenuController.h"

#include "app/AppDelegate.h"
#include "app/picking/AppHotKeys.h"
#include "app/statusmenu/AppIcons.h"
#include "app/banner/ExportBanner.h"
#include "app/statusmenu/StatusMenuStyle.h"
#include "app/statusmenu/StatusMenuWidget.h"
#include "app/statusmenu/SwatchPainter.h"
#include "formats/processor/QVFormatProcessor.h"
#include "uikit/application/NJApplication.h"
#include "uikit/application/ThemeColors.h"
#include "uikit/views/ViewAdditions.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <algorithm>

namespace {

constexpr const char* kEntryTitle = "Entry";
constexpr QSizeF kEntryImageSize(16, 17);
// The swatch at (1, 1) from the bottom of the 17 point high image.
constexpr QRectF kEntrySwatch(1, 3, 13, 13);
// On a light ground, the dark outline is drawn at a quarter of full opacity.
constexpr double kOutlineFraction = 0.25;
// A light outline on a dark menu shows less strongly than a dark one on a light menu.
constexpr double kLightOutlineFraction = 0.35;
constexpr const char* kToolTip = "Vendrel";

// The entry image at the menu's text scale.
QIcon entryImage(const Color& color, const QWidget& menu)
{
    // The pixmap is sized in pixels, so at scale 2 the 16×17 image becomes 32×34. The painter is
    // scaled so that drawing still uses point coordinates.
    const double scale = viewadditions::textScale(&menu);
    QPixmap pixmap((kEntryImageSize * scale).toSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.scale(scale, scale);
    SwatchPainter::drawSwatch(painter, color, kEntrySwatch);
    // The outline stands out from the menu's ground, whatever the colour.
    const bool darkGround = themecolors::darkGround(menu.palette());
    painter.setOpacity(darkGround ? kLightOutlineFraction : kOutlineFraction);
    painter.setPen(QPen(darkGround ? Qt::white : Qt::black, 1.0));
    // Inset by half a point so that the 1-wide pen covers whole pixels inside the swatch: the
    // edges at 1.5 and 13.5 paint 1–2 and 13–14.
    painter.drawRect(kEntrySwatch.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.end();
    return QIcon(pixmap);
}

// A group's title, in the column of the entries' titles.
QAction* addHeader(QMenu& menu, const QString& title)
{
    QAction* header = menu.addAction(title);
    header->setEnabled(false);
    // This property is what lets StatusMenuStyle tell a group title from an entry.
    header->setProperty(StatusMenuStyle::kGroupTitleProperty, true);
    QFont font = header->font();
    font.setBold(true);
    header->setFont(font);
    return header;
}

NJApplication* application()
{
    NJApplication* app = NJApplication::sharedApplication();
    return app && app->hasPlatform() ? app : nullptr;
}

} // namespace

std::string StatusMenuController::pickColorMenuItemTitle() const
{
    // The constructor always sets this item, so it is never null after construction.
    return m_pickColorMenuItem->text().toStdString();
}

StatusMenuController::StatusMenuController(AppDelegate& delegate)
    : m_delegate(delegate)
    , m_menu(std::make_unique<StatusMenuWidget>())
{
    // The lambdas capture only the delegate's address, so the delegate must outlive this
    // controller's connections.
    AppDelegate* controller = &m_delegate;
    m_pickColorMenuItem = addAction("pickColorAction", tr("Pick Color"));
    connect(m_pickColorMenuItem, &QAction::triggered, this, [controller] { controller->showPicker(controller); });
    m_overlayMenuItem = addAction("overlayAction", tr("Colors and Formats"));
    connect(m_overlayMenuItem, &QAction::triggered, this, [controller] { controller->showOverlay(controller); });

    m_formatSeparator = m_menu->addSeparator();
    m_formatSeparator->setObjectName("formatSeparatorAction");
    m_historyMenuSeparator = addHeader(*m_menu, tr("History"));
    m_historyMenuSeparator->setObjectName("historySeparatorAction");
    // The headers carry tag values in their data, so they can be told apart from the numbered
    // entries.
    m_historyMenuSeparator->setData(kHistorySeparatorTag);
    m_favoriteMenuSeparator = addHeader(*m_menu, tr("Favorites"));
    m_favoriteMenuSeparator->setObjectName("favoriteSeparatorAction");
    m_favoriteMenuSeparator->setData(kFavoriteSeparatorTag);
    m_menu->addSeparator();

    // No update service and no beta feedback exist here.
    addAction("checkForUpdatesAction", tr("Check for Updates…"))->setVisible(false);
    QAction* betaSeparator = m_menu->addSeparator();
    betaSeparator->setObjectName("betaSeparatorAction");
    betaSeparator->setVisible(false);
    addAction("betaFeedbackAction", tr("Send Feedback…"))->setVisible(false);

    connect(addAction("preferencesAction", tr("Preferences…")), &QAction::triggered, this,
            [controller] { controller->windows().showPreferences(); });
    connect(addAction("aboutAction", tr("About Vendrel")), &QAction::triggered, this,
            [controller] { controller->windows().showAbout(); });
    m_menu->addSeparator();
    connect(addAction("quitAction", tr("Quit Vendrel")), &QAction::triggered, this,
            [controller] { controller->terminateApplication(); });

    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusMenuController::menuWillOpen);
    connect(m_menu.get(), &QMenu::aboutToHide, this, &StatusMenuController::menuDidClose);
    // The program has no menu bar: the status menu is the menu whose key equivalents the
    // shortcut recorders must not take.
    if (NJApplication* app = NJApplication::sharedApplication()) {
        // The observer redraws the tray icon when the appearance changes, and the destructor
        // removes it.
        app->setMainMenu(m_menu.get());
        m_appearanceObserver = NotificationCenter::defaultCenter().addObserver(
            NJApplication::kAppearanceChangedNotification,
            [this](const NotificationCenter::Notification&) { updateStatusIcon(); }, app);
    }
}

StatusMenuController::~StatusMenuController()
{
    if (m_appearanceObserver)
        NotificationCenter::defaultCenter().removeObserver(*m_appearanceObserver);
    // The tray icon is hidden before it is destroyed with this object.
    if (m_statusItem)
        m_statusItem->hide();
}

QAction* StatusMenuController::addAction(const char* objectName, const QString& text)
{
    QAction* action = m_menu->addAction(text);
    action->setObjectName(objectName);
    return action;
}

void StatusMenuController::initMenulet()
{
    // Once entries exist, a second call adds nothing.
    if (!m_historyMenuEntries.empty())
        return;
    m_historyMenuEntries = addMenuItems(kColorEntries, m_historyMenuSeparator, true);
    m_favoriteMenuEntries = addMenuItems(kColorEntries, m_favoriteMenuSeparator, false);
}

std::vector<QAction*> StatusMenuController::addMenuItems(int count, QAction* after, bool history)
{
    std::vector<QAction*> entries;
    const QList<QAction*> actions = m_menu->actions();
    const qsizetype at = actions.indexOf(after);
    // Every entry is inserted before the action that followed the header, so tags 1 to count come
    // in ascending order right under it. When the header is last, before is null and the entries
    // are appended.
    QAction* before = at + 1 < actions.size() ? actions.at(at + 1) : nullptr;
    for (int tag = 1; tag <= count; ++tag) {
        auto* entry = new QAction(kEntryTitle, m_menu.get());
        entry->setObjectName(QString(history ? "historyEntryAction%1" : "favoriteEntryAction%1").arg(tag));
        // Tags are 1-based; itemPressed turns tag n back into index n - 1.
        entry->setData(tag);
        entry->setVisible(false);
        // The menu is each entry's parent and owns it; the lambda keeps the pointer to tell which
        // entry was pressed.
        connect(entry, &QAction::triggered, this, [this, entry, history] { itemPressed(entry, history); });
        m_menu->insertAction(before, entry);
        entries.push_back(entry);
    }
    return entries;
}

void StatusMenuController::createMenuletItem()
{
    if (m_statusItem)
        return;
    m_statusItem = std::make_unique<QSystemTrayIcon>();
    updateStatusIcon();
    m_statusItem->setToolTip(kToolTip);
    connect(m_statusItem.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click acts; other activations are left to the context menu, if one is set.
        if (reason != QSystemTrayIcon::Trigger)
            return;
        if (m_menuAttached)
            m_menu->popup(QCursor::pos());
        else
            m_delegate.windows().showWelcome();
    });
    // Visibility follows the menu-bar setting from the start.
    refreshStatusImage();
}

void StatusMenuController::updateStatusIcon()
{
    NJApplication* app = application();
    // Without an application the light-mode icon is used.
    if (m_statusItem)
        m_statusItem->setIcon(AppIcons::statusIcon(app && app->darkMode()));
}

void StatusMenuController::refreshStatusImage()
{
    if (!m_statusItem)
        return;
    // Hidden, the item stays and comes back when the setting does.
    m_statusItem->setVisible(m_delegate.inMenubar());
}

void StatusMenuController::attachWelcome()
{
    // With no context menu set, a click opens the welcome window instead.
    m_menuAttached = false;
    if (m_statusItem)
        m_statusItem->setContextMenu(nullptr);
}

void StatusMenuController::attachMenu()
{
    m_menuAttached = true;
    if (m_statusItem)
        m_statusItem->setContextMenu(m_menu.get());
}

void StatusMenuController::setShortcut(Entry entry, const std::vector<std::uint8_t>& archivedShortcut)
{
    // Any entry other than PickColor sets the overlay item's shortcut.
    QAction* action = entry == Entry::PickColor ? m_pickColorMenuItem : m_overlayMenuItem;
    action->setShortcut(AppHotKeys::keySequence(archivedShortcut));
}

void StatusMenuController::menuWillOpen()
{
    // The global shortcuts are off while the menu is open, and menuDidClose registers them again.
    m_delegate.unregisterShortcuts();
    if (m_delegate.isOverlayVisible())
        m_delegate.hideOverlay();
    if (ExportBanner* banner = m_delegate.windows().banner(); banner && banner->isVisible())
        banner->orderOut();
    m_menubarVisible = true;
    if (NJApplication* app = application())
        app->enableFlagSwitchListening();
    // Holding Alt while the menu opens swaps which group is shown.
    updateMenulet(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
}

void StatusMenuController::menuDidClose()
{
    m_menubarVisible = false;
    if (NJApplication* app = application())
        app->disableFlagSwitchListening();
    m_delegate.registerShortcuts();
}

void StatusMenuController::updateMenulet(bool optionHeld)
{
    const auto& history = m_delegate.historyColors();
    const auto& favorites = m_delegate.favoriteColors();
    // The count is the smallest of the list's size, kColorEntries and the maximum, never below 0.
    // With 3 colours and a maximum of 5, 3 show if kColorEntries is at least 3; a negative maximum
    // shows none.
    const auto shownCount = [](const std::vector<Color>& colors, long long maximum) {
        const long long available = std::min<long long>(static_cast<long long>(colors.size()), kColorEntries);
        return static_cast<std::size_t>(std::clamp<long long>(maximum, 0, available));
    };
    const std::size_t historyCount = shownCount(history, m_delegate.maximumHistoryMenuItems());
    const std::size_t favoriteCount = shownCount(favorites, m_delegate.maximumFavoriteMenuItems());
    const bool somethingToShow = historyCount > 0 || favoriteCount > 0;
    // When anything can be shown, exactly one group is. With showHistoryMenuItems on, no Alt means
    // history and Alt means favourites; with it off, it is the other way round.
    const bool showHistory = somethingToShow && (optionHeld != m_delegate.showHistoryMenuItems());
    const bool showFavorites = somethingToShow && (optionHeld == m_delegate.showHistoryMenuItems());
    // Without an export format, the entries keep their last contents and visibility.
    if (!m_delegate.exportFormat())
        return;
    fillGroup(m_historyMenuEntries, m_historyMenuSeparator, showHistory, history, historyCount);
    fillGroup(m_favoriteMenuEntries, m_favoriteMenuSeparator, showFavorites, favorites, favoriteCount);
    // The separator above the groups shows only when a group title shows.
    m_formatSeparator->setVisible(m_historyMenuSeparator->isVisible() || m_favoriteMenuSeparator->isVisible());
}

void StatusMenuController::fillGroup(const std::vector<QAction*>& entries, QAction* separator, bool shown,
                                     const std::vector<Color>& colors, std::size_t count)
{
    QVFormatProcessor* processor = m_delegate.formatProcessor();
    const QVFormatDefinition& format = *m_delegate.exportFormat();
    // The short template is preferred; an empty one falls back to the full export format.
    const std::string templateText = format.shortFormat().empty() ? format.exportFormat() : format.shortFormat();
    // Without a processor no entries are filled, but the title still follows shown.
    const std::size_t filled = shown && processor ? count : 0;
    // A chosen group that is empty shows its title alone.
    separator->setVisible(shown);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        QAction* entry = entries[index];
        entry->setVisible(index < filled);
        if (index < filled) {
            // The processor is loaded with each colour before rendering; a failed render leaves
            // the entry's text empty.
            processor->updateColorValuesWithColor(colors[index]);
            entry->setText(
                QString::fromStdString(processor->renderFormat(templateText).value_or(std::string())));
            entry->setIcon(entryImage(colors[index], *m_menu));
        }
    }
}

void StatusMenuController::itemPressed(const QAction* entry, bool history)
{
    const int tag = entry->data().toInt();
    const auto& colors = history ? m_delegate.historyColors() : m_delegate.favoriteColors();
    // The tag is checked against the current list, which may have changed since the menu was
    // filled.
    if (tag <= 0 || static_cast<std::size_t>(tag - 1) >= colors.size() || !m_delegate.exportFormat())
        return;
    // A copy: the export may change the lists.
    const Color color = colors[static_cast<std::size_t>(tag - 1)];
    // The format definition is taken by value too, before the export runs.
    const QVFormatDefinition format = *m_delegate.exportFormat();
    m_delegate.exportColor(color, format);
}
