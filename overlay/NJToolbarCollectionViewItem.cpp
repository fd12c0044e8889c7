/*
 * Creates its tab view lazily as a child of the collection view and fills the tab's button from a
 * toolbar entry. A click selects the tab, has the panel perform the entry, then runs the
 * collection view's onClick if one is set.
 */
#include "NJToolbarCollectionViewItem.h"

#include "overlay/NJTBView.h"
#include "overlay/NJToolbarCollectionView.h"

#include <QToolButton>

NJToolbarCollectionViewItem::NJToolbarCollectionViewItem(NJToolbarCollectionView* collectionView,
                                                         NJColorPanel* panel)
    : m_collectionView(collectionView)
    , m_panel(panel)
{
}

NJToolbarCollectionViewItem::~NJToolbarCollectionViewItem()
{
    // If data() yields null, deleting it does nothing.
    delete m_view.data();
}

void NJToolbarCollectionViewItem::loadView()
{
    if (m_view)
        return;
    m_view = new NJTBView(QRect(0, 0, NJTBView::tabWidth(m_collectionView), m_collectionView->height()),
                          m_collectionView);
}

void NJToolbarCollectionViewItem::setRepresentedObject(const NJColorPanelToolbarItem& item)
{
    loadView();
    m_item = item;
    QToolButton* button = m_view->button();
    button->setIcon(item.image);
    button->setToolTip(item.toolTip);
    button->setObjectName(item.identifier + QStringLiteral("TabButton"));
    // Drops the button's earlier connections to this item, so setting a new entry does not stack
    // click handlers.
    button->disconnect(this);
    connect(button, &QToolButton::clicked, this, [this] { clicked(); });
}

void NJToolbarCollectionViewItem::clicked()
{
    NJToolbarCollectionView* collectionView = m_collectionView;
    // Selection comes before the panel action and the onClick callback.
    collectionView->setSelectionIndexes({collectionView->indexOfItem(this)});
    sendActionToButton();
    if (collectionView->onClick())
        collectionView->onClick()();
}

void NJToolbarCollectionViewItem::sendActionToButton()
{
    if (m_panel)
        m_panel->performToolbarItem(m_item);
}
