/*
 * Runs a preferences window that shows a toolbar of panes, one pane at a time, and sizes the
 * window to fit the shown pane plus the toolbar. Subclasses register panes with addView from
 * setupToolbar. showWindow builds the toolbar from those registrations on first use and shows the
 * first pane. displayViewForIdentifier switches panes at once or by a cross-fade that animates
 * opacities and the window's geometry. m_subviews lists the panes on screen, newest last. Each
 * switch ends by fixing the window's size to the pane's frame.
 */
#include "NJPrefsWindowController.h"

#include "uikit/application/NJApplication.h"
#include "uikit/application/NamedImage.h"
#include "uikit/application/ThemedIconEngine.h"
#include "uikit/views/ViewAdditions.h"
#include "windows/ProgramWindowTitle.h"
#include "windows/QVPreferenceWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QLayout>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kInitialContentSize = 1000;

} // namespace

NJPrefsWindowController::NJPrefsWindowController()
{
    // The controller owns this parentless window and deletes it in its destructor.
    m_window = new QVPreferenceWindow;
    // A 1000 by 1000 start size; the first pane shown replaces it through setFixedFrame.
    m_window->resize(kInitialContentSize, kInitialContentSize);
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // SetNoConstraint keeps the layout from forcing the window to its size hints, so sizes set by
    // setFixedFrame and by the animation stand.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_contentSubview = new QWidget(m_window);
    m_contentSubview->setObjectName("contentSubview");
    layout->addWidget(m_contentSubview, 1);
    // The controller is the context object, so these connections end when it is destroyed.
    connect(m_window, &QVPreferenceWindow::windowWillClose, this, [this] { windowWillClose(); });
    connect(m_window, &QVPreferenceWindow::windowWillMove, this, [this] { windowWillMove(); });
    connect(m_window, &QVPreferenceWindow::windowDidResignKey, this, [this] { windowDidResignKey(); });
}

NJPrefsWindowController::~NJPrefsWindowController()
{
    // The animation is stopped before the window it animates is deleted.
    if (m_viewAnimation)
        m_viewAnimation->stop();
    delete m_window;
}

QAction* NJPrefsWindowController::toolbarItem(const QString& identifier) const
{
    const auto found = m_toolbarItems.find(identifier);
    return found == m_toolbarItems.end() ? nullptr : found->second;
}

bool NJPrefsWindowController::isWindowVisible() const
{
    return m_window && m_window->isVisible();
}

void NJPrefsWindowController::addView(QWidget* view, const QString& label)
{
    addView(view, label, label);
}

void NJPrefsWindowController::addView(QWidget* view, const QString& label, const QString& image)
{
    // The label is the identifier: a second pane with the same label replaces the first in both
    // maps, while the identifier is listed again.
    const QString identifier = label;
    m_toolbarIdentifiers.push_back(identifier);
    m_toolbarViews[identifier] = view;
    // The pane stays a hidden child of the content area until displayViewForIdentifier shows it.
    view->setParent(m_contentSubview);
    view->hide();
    const QPixmap picture = scaledNamedImage(image, m_window);
    // A missing image gives an empty icon instead of an engine built on a null pixmap.
    auto* item = new QAction(picture.isNull() ? QIcon() : QIcon(new ThemedIconEngine(picture)), label, this);
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, identifier] { toggleActivePreferenceView(identifier); });
    m_toolbarItems[identifier] = item;
}

void NJPrefsWindowController::showWindow()
{
    // Joining every desktop has no counterpart for a managed X11 window: the window
    // stays on the desktop it opens on.
    setupPreferences();
    // On the first show every registration is dropped and rebuilt by setupToolbar, so only what it
    // registers remains; later shows skip this.
    if (!m_isInitialized) {
        m_toolbarIdentifiers.clear();
        m_toolbarViews.clear();
        for (auto& [identifier, item] : m_toolbarItems)
            delete item;
        m_toolbarItems.clear();
        delete m_toolbar;
        m_toolbar = nullptr;
        setupToolbar();
        m_isInitialized = true;
    }
    // The toolbar is built once and kept, so later shows keep whichever pane was last chosen.
    if (!m_toolbar)
        createToolbar();
    viewadditions::centerOnPrimaryScreen(m_window);
    m_window->show();
    m_window->raise();
    NJApplication::makeKeyWindow(m_window);
}

void NJPrefsWindowController::createToolbar()
{
    m_toolbar = new QToolBar(m_window);
    m_toolbar->setObjectName(kToolbarIdentifier);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // An exclusive group keeps exactly one toolbar item checked, matching the single pane on
    // screen.
    auto* group = new QActionGroup(m_toolbar);
    group->setExclusive(true);
    for (const QString& identifier : m_toolbarIdentifiers) {
        QAction* item = m_toolbarItems.at(identifier);
        group->addAction(item);
        m_toolbar->addAction(item);
    }
    // Relies on the window's layout being the QVBoxLayout made in the constructor; index 0 puts
    // the toolbar above the content area.
    static_cast<QVBoxLayout*>(m_window->layout())->insertWidget(0, m_toolbar);
    // The first registered pane is shown without animation; with no panes the content area stays
    // empty.
    if (!m_toolbarIdentifiers.empty())
        displayViewForIdentifier(m_toolbarIdentifiers.front(), false);
}

void NJPrefsWindowController::displayViewForIdentifier(const QString& identifier, bool animate)
{
    const auto found = m_toolbarViews.find(identifier);
    QWidget* newView = found == m_toolbarViews.end() ? nullptr : found->second.data();
    // An unknown identifier, or a pane whose guarded pointer has gone null, is ignored.
    if (!newView)
        return;
    // The newest entry is the current pane; any older ones left by an interrupted fade are hidden
    // and dropped, leaving at most one.
    QWidget* oldView = m_subviews.empty() ? nullptr : m_subviews.back();
    for (QWidget* view : m_subviews) {
        if (view != oldView)
            view->hide();
    }
    m_subviews.assign(oldView ? 1 : 0, oldView);
    // Choosing the pane already on screen changes nothing, not even the title or the checked item.
    if (newView == oldView)
        return;

    newView->move(0, 0);
    newView->resize(fittingSize(newView));
    newView->raise();
    m_subviews.push_back(newView);
    // Example: with cross-fade on and a pane already shown, m_subviews is [old, new] during the
    // fade, and animationDidEnd cuts it back to [new].
    if (animate && m_crossFade) {
        crossFadeView(oldView, newView);
    } else {
        if (oldView) {
            oldView->hide();
            // Erasing the front removes the old pane, leaving the new one as the only entry.
            m_subviews.erase(m_subviews.begin());
        }
        // Full opacity is set in case an interrupted fade left this pane partly faded.
        NJAnimationGroup::setWidgetOpacity(newView, 1.0);
        newView->show();
        setFixedFrame(frameForView(newView));
    }
    newView->setFocus();

    QAction* item = toolbarItem(identifier);
    // The title uses the toolbar item's text when there is one, otherwise the identifier itself.
    m_window->setWindowTitle(QString::fromUtf8(programwindowtitle::kFormat).arg(item ? item->text() : identifier));
    m_currentViewIdentifier = identifier;
    if (item)
        item->setChecked(true);
    addedView(identifier);
}

QRect NJPrefsWindowController::frameForView(const QWidget* view) const
{
    const QSize toolbar = m_toolbar ? m_toolbar->sizeHint() : QSize();
    const QRect frame = m_window->geometry();
    // Keeps the window's top-left corner; the width is the wider of pane and toolbar, and the
    // heights stack. Example: a 400x300 pane under a 500x60 toolbar gives 500x360.
    return QRect(frame.topLeft(), QSize(std::max(view->width(), toolbar.width()), view->height() + toolbar.height()));
}

QSize NJPrefsWindowController::fittingSize(const QWidget* view)
{
    // Larger fonts make a pane's controls larger than the size it was laid out for.
    QSize size = view->size().expandedTo(view->minimumSizeHint());
    // With height-for-width, the height follows the width already chosen; otherwise the size hint
    // may raise both dimensions.
    if (const QLayout* layout = view->layout(); layout && layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    else
        size = size.expandedTo(view->sizeHint());
    return size;
}

void NJPrefsWindowController::freeSize()
{
    // Undoes setFixedSize, which set both limits, so the window can be resized again.
    m_window->setMinimumSize(0, 0);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void NJPrefsWindowController::setFixedFrame(const QRect& frame)
{
    freeSize();
    m_window->setGeometry(frame);
    m_window->setFixedSize(frame.size());
}

void NJPrefsWindowController::crossFadeView(QWidget* oldView, QWidget* newView)
{
    // A fade still running is stopped before the new one starts.
    if (m_viewAnimation)
        m_viewAnimation->stop();
    // Free to change size while the fade runs; fixed again at its end.
    freeSize();
    NJAnimationGroup::setWidgetOpacity(newView, 0);
    newView->show();
    // emplace replaces any earlier animation held in the optional.
    m_viewAnimation.emplace(kCrossFadeDuration, "easeInOut");
    if (oldView)
        m_viewAnimation->opacity(oldView, 0);
    m_viewAnimation->opacity(newView, 1.0).geometry(m_window, frameForView(newView));
    QPointer<NJPrefsWindowController> self(this);
    // The guarded pointer makes the completion do nothing if the controller is gone by then.
    m_viewAnimation->completion([self] {
        if (self)
            self->animationDidEnd();
    });
    m_viewAnimation->start();
}

void NJPrefsWindowController::animationDidEnd()
{
    if (m_subviews.empty())
        return;
    QWidget* top = m_subviews.back();
    for (QWidget* view : m_subviews) {
        if (view != top)
            view->hide();
    }
    // Only the top pane stays in the list, so the next switch treats it as the old view.
    m_subviews.assign(1, top);
    setFixedFrame(frameForView(top));
    if (QWidget* focused = m_window->focusWidget())
        focused->clearFocus();
}
