/*
 * Hosts the shared colour panel's content inside a view of its own, under a horizontally scrolling
 * tab bar built from the panel's toolbar items. setupUI does the wiring. It fixes the height above
 * the content and lays a nearly opaque ground. It then restricts the panel to kPickerMask, moves
 * the panel's content view into the main view and selects the tab that was showing. Afterwards,
 * tab clicks, resizes and appearance changes all refit the content through setColorPanelFrame, and
 * some of them give focus to the first editable text field on the shown page. The destructor hands
 * the content view back to the panel.
 */
#include "NJColorPickerViewController.h"

#include "overlay/NJColorPanel.h"
#include "overlay/NJToolbarCollectionView.h"
#include "overlay/NJToolbarCollectionViewItem.h"
#include "uikit/application/NJApplication.h"
#include "uikit/application/ThemeColors.h"
#include "uikit/views/ViewAdditions.h"
#include "uikit/views/WNJOpaqueView.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollArea>

namespace {

// White 1.0 at alpha 0.95.
const QColor kBackground = QColor::fromRgbF(1, 1, 1, 0.95F);
// The pages' ground in the dark theme, where their Qt widgets take the dark palette.
const QColor kDarkBackground = QColor::fromRgbF(0.15F, 0.15F, 0.15F, 0.95F);

bool shownIn(const QWidget* widget)
{
    // Visibility is judged relative to the widget's own window, so the check holds even while that
    // window is hidden.
    return widget->isVisibleTo(widget->window());
}

// Refocusing the first text field on a tab change was needed on systems before 10.10.
bool refocusesFirstTextField()
{
    const NJApplication* app = NJApplication::sharedApplication();
    // Without an NJApplication, no refocusing is done.
    if (!app)
        return false;
    const OperatingSystemVersion version = app->operatingSystemVersion();
    return version.majorVersion == 10 && version.minorVersion < 10;
}

} // namespace

NJColorPickerViewController::NJColorPickerViewController() = default;

NJColorPickerViewController::~NJColorPickerViewController()
{
    // The content view goes back to the panel before the main view is deleted, so the shared
    // panel's pages outlive this controller.
    if (m_colorPanel && colorPanelView())
        m_colorPanel->setContentView(colorPanelView());
    // The filter would otherwise see the main view's events while it is destroyed.
    if (m_mainView)
        m_mainView->removeEventFilter(this);
    // The scroll view may sit in the toolbar container rather than in the main view, so it is
    // deleted on its own.
    delete m_tabScrollView.data();
    // The navigation container is taken out of the main view, so that deleting the main view
    // leaves it alive.
    if (m_navigationContainer && m_navigationContainer->parentWidget() == m_mainView) {
        m_navigationContainer->hide();
        m_navigationContainer->setParent(nullptr);
    }
    delete m_mainView.data();
    m_colorPanel = nullptr;
    m_initialized = false;
}

QWidget* NJColorPickerViewController::view()
{
    if (!m_mainView)
        loadView();
    return m_mainView;
}

void NJColorPickerViewController::loadView()
{
    m_mainView = new WNJBasicView;
    m_mainView->setObjectName(QStringLiteral("colorPickerView"));
    m_mainView->setGeometry(0, 0, kWidth, kHeight);
    m_mainView->setCanMoveWithMouseDown(false);
    // The filter refits the content whenever the main view is resized.
    m_mainView->installEventFilter(this);
}

QWidget* NJColorPickerViewController::colorPanelView() const
{
    return m_colorPanel ? m_colorPanel->contentView() : nullptr;
}

void NJColorPickerViewController::setupUI()
{
    m_refocusFirstTextField = refocusesFirstTextField();
    // With a toolbar container the tabs live there, so only the navigation container's height sits
    // above the content, or 0 without one. Otherwise the tab bar itself takes kTabBarHeight.
    if (m_toolbarContainer)
        m_tabBarHeight = m_navigationContainer ? m_navigationContainer->height() : 0;
    else
        m_tabBarHeight = kTabBarHeight;

    QWidget* main = view();
    // Without vibrancy the page lies on a nearly opaque white view.
    m_subEffectView = new WNJOpaqueView(QRect(0, 0, kWidth, kHeight), nullptr);
    m_subEffectView->setBackgroundColor(kBackground);
    viewadditions::embedView(main, m_subEffectView);

    // The mask is set before the panel is used, so the toolbar items and the setMode call below
    // offer only kPickerMask's modes.
    NJColorPanel::setPickerMask(kPickerMask);
    m_colorPanel = &NJColorPanel::sharedColorPanel();
    // The panel's own window stays hidden, because its content is shown in this controller's view
    // instead.
    m_colorPanel->window()->hide();
    m_colorPanel->setShowsAlpha(true);

    m_tabbar = new NJToolbarCollectionView(m_colorPanel);
    // In a container, the bar takes the container's width at kTabBarHeight; otherwise it takes the
    // main view's width at m_tabBarHeight.
    if (m_toolbarContainer)
        m_tabbar->setGeometry(0, 0, m_toolbarContainer->width(), kTabBarHeight);
    else
        m_tabbar->setGeometry(0, 0, main->width(), static_cast<int>(m_tabBarHeight));
    m_tabScrollView = new QScrollArea;
    m_tabScrollView->setObjectName(QStringLiteral("colorPanelTabScrollView"));
    m_tabScrollView->setGeometry(m_tabbar->rect());
    m_tabScrollView->setFrameShape(QFrame::NoFrame);
    // Only horizontal scrolling is offered, so tabs wider than the bar scroll sideways.
    m_tabScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Clear: the navigation bar shows through.
    m_tabScrollView->setAutoFillBackground(false);
    m_tabScrollView->viewport()->setAutoFillBackground(false);
    m_tabScrollView->setWidget(m_tabbar);
    // The tabs take the height they are shown in: in a lower container a taller bar
    // would have its tabs' lower part cut off, their icons sitting low.
    m_tabScrollView->setWidgetResizable(true);
    // Setting the widget turns its background fill on, a light block on the dark bar.
    m_tabbar->setAutoFillBackground(false);
    if (m_toolbarContainer) {
        viewadditions::embedView(m_toolbarContainer, m_tabScrollView);
    } else {
        m_tabScrollView->setParent(main);
        m_tabScrollView->show();
    }

    if (m_navigationContainer) {
        m_navigationContainer->setParent(main);
        m_navigationContainer->setGeometry(0, 0, m_navigationContainer->width(), m_navigationContainer->height());
        m_navigationContainer->show();
    }

    // The panel's tab is recorded before setMode(Wheel) changes it, so updateToolbarItems can
    // select the page that was showing.
    m_initialTab = m_colorPanel->selectedItemIdentifier();
    m_colorPanel->setMode(NJColorPanel::Wheel);
    assignFirstTextField();
    QWidget* content = colorPanelView();
    // The content view moves from the panel's hidden window into the main view; the destructor
    // moves it back.
    content->setParent(main);
    content->show();
    updateToolbarItems();
    setColorPanelFrame(m_tabBarHeight);
    // With false, no focus is set during setup.
    updateNextKeyLoop(false);
    m_initialized = true;
}

void NJColorPickerViewController::updateToolbarItems()
{
    if (!m_tabbar || !m_colorPanel)
        return;
    const std::vector<NJColorPanelToolbarItem> items = m_colorPanel->toolbarItems();
    m_tabbar->setContent(items);
    // The click handler holds a QPointer, so a click that comes after this controller is gone does
    // nothing.
    QPointer<NJColorPickerViewController> self(this);
    m_tabbar->setOnClick([self] {
        if (self)
            self->tabBarChangedSelection();
    });
    // The tab recorded at setup wins; without one, the panel's current tab is used.
    const QString wanted = m_initialTab.isEmpty() ? m_colorPanel->selectedItemIdentifier() : m_initialTab;
    std::size_t index = 0;
    // The last item with the wanted identifier gives the index; if no item matches, the first tab,
    // index 0, is selected.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].identifier == wanted)
            index = i;
    }
    m_tabbar->setSelectionIndexes({index});
    // The selected item's action is sent to its button, as a click would send it.
    if (NJToolbarCollectionViewItem* item = m_tabbar->itemAtIndex(index))
        item->sendActionToButton();
    m_tabbar->update();
}

void NJColorPickerViewController::tabBarChangedSelection()
{
    if (!isViewLoaded())
        return;
    setColorPanelFrame(m_tabBarHeight);
    // The focus moves only where refocusesFirstTextField allowed it at setup.
    updateNextKeyLoop(m_refocusFirstTextField);
}

void NJColorPickerViewController::setColorPanelFrame(double tabBarHeight)
{
    QWidget* content = colorPanelView();
    if (!content || !m_mainView)
        return;
    // With a main view of 300 by 400 and a height of 36 above the content, the content is placed
    // at y 36 with a size of 300 by 364.
    const int top = static_cast<int>(tabBarHeight);
    // The tab bar and the navigation sit at the top; the content fills the rest.
    content->setGeometry(0, top, m_mainView->width(), m_mainView->height() - top);
    // Only a scroll view inside the main view follows its width; one in the toolbar container
    // keeps the width it was given.
    if (m_tabScrollView && m_tabScrollView->parentWidget() == m_mainView)
        m_tabScrollView->resize(m_mainView->width(), m_tabScrollView->height());
    // The content takes the appearance that setAppearance stored on the main view.
    viewadditions::setAppearanceInSubViews(content, m_mainView->property(viewadditions::kAppearanceProperty).toString());
}

void NJColorPickerViewController::setAppearance(const QString& appearance)
{
    QWidget* main = view();
    if (m_subEffectView) {
        m_subEffectView->setProperty(viewadditions::kAppearanceProperty, appearance);
        // The ground follows themecolors::darkMode(), not the appearance string passed in.
        m_subEffectView->setBackgroundColor(themecolors::darkMode() ? kDarkBackground : kBackground);
    }
    main->setProperty(viewadditions::kAppearanceProperty, appearance);
    viewadditions::setAppearanceInSubViews(main, appearance);
    if (QWidget* content = colorPanelView())
        viewadditions::setAppearanceInSubViews(content, appearance);
    // Refits the content, which also reapplies the appearance to it.
    tabBarChangedSelection();
}

void NJColorPickerViewController::assignFirstTextField()
{
    QWidget* content = colorPanelView();
    if (!content)
        return;
    // The box is the first direct child of the content view that has children and holds a shown
    // QLineEdit at some depth. If there is none, m_box and m_firstTextField keep their earlier
    // values.
    for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()
            || !hasControlOfClass("QLineEdit", child))
            continue;
        m_box = child;
        // This may be null when every shown field in the box is read-only or disabled.
        m_firstTextField = findFirstTextField(child);
        return;
    }
}

QLineEdit* NJColorPickerViewController::findFirstTextField(QWidget* view)
{
    // The search is depth first: a child's descendants are searched before the child itself, in
    // child order.
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (QLineEdit* found = findFirstTextField(child))
            return found;
        auto* field = qobject_cast<QLineEdit*>(child);
        if (field && shownIn(field) && !field->isReadOnly() && field->isEnabled())
            return field;
    }
    return nullptr;
}

bool NJColorPickerViewController::hasControlOfClass(const char* className, QWidget* view)
{
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (hasControlOfClass(className, child))
            return true;
        // inherits matches the class name through Qt's meta-object data, so subclasses count too.
        if (child->inherits(className) && shownIn(child))
            return true;
    }
    return false;
}

void NJColorPickerViewController::updateNextKeyLoop(bool focus)
{
    // With false, nothing happens and focus stays where it is.
    if (!focus)
        return;
    // The page may have changed since the field was found: a hidden field takes no focus.
    if (!m_firstTextField || !shownIn(m_firstTextField))
        assignFirstTextField();
    if (m_firstTextField) {
        m_firstTextField->setFocus(Qt::OtherFocusReason);
        // Selecting the text lets typing replace the value.
        m_firstTextField->selectAll();
    }
}

void NJColorPickerViewController::updateFrame()
{
    setColorPanelFrame(m_tabBarHeight);
    // Unlike a tab change, this always tries to focus the first text field.
    updateNextKeyLoop(true);
}

void NJColorPickerViewController::selectFirstTab()
{
    if (m_tabbar) {
        // Does nothing while the tab bar has no item at index 0.
        if (NJToolbarCollectionViewItem* item = m_tabbar->itemAtIndex(0))
            item->sendActionToButton();
    }
}

bool NJColorPickerViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainView && event->type() == QEvent::Resize)
        setColorPanelFrame(m_tabBarHeight);
    // Events are never consumed; they go on to the main view.
    return QObject::eventFilter(watched, event);
}
