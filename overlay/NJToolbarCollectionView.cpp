/*
 * Lays out one tab item per toolbar entry, left to right and each tabWidth wide, and keeps at most
 * one tab marked selected.
 */
#include "NJToolbarCollectionView.h"

#include "overlay/NJTBView.h"
#include "overlay/NJToolbarCollectionViewItem.h"

NJToolbarCollectionView::NJToolbarCollectionView(NJColorPanel* panel, QWidget* parent)
    : QWidget(parent)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("colorPanelTabBar"));
    setAutoFillBackground(false);
}

NJToolbarCollectionView::~NJToolbarCollectionView() = default;

void NJToolbarCollectionView::setContent(const std::vector<NJColorPanelToolbarItem>& items)
{
    // Dropping the old items deletes their tab views through the items' destructors.
    m_items.clear();
    int x = 0;
    for (const NJColorPanelToolbarItem& entry : items) {
        auto item = std::make_unique<NJToolbarCollectionViewItem>(this, m_panel);
        item->setRepresentedObject(entry);
        item->view()->move(x, 0);
        item->view()->show();
        // With three entries and a tab width of 36, the tabs sit at x = 0, 36 and 72, and the
        // minimum width becomes 108.
        x += NJTBView::tabWidth(this);
        m_items.push_back(std::move(item));
    }
    setMinimumWidth(x);
}

NJToolbarCollectionViewItem* NJToolbarCollectionView::itemAtIndex(std::size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

std::size_t NJToolbarCollectionView::indexOfItem(const NJToolbarCollectionViewItem* item) const
{
    std::size_t index = 0;
    // An item not in the list yields m_items.size(), which itemAtIndex then maps to null.
    while (index < m_items.size() && m_items[index].get() != item)
        ++index;
    return index;
}

void NJToolbarCollectionView::setSelectionIndexes(const std::vector<std::size_t>& indexes)
{
    // Every tab is cleared and repainted first. Only the first index is honoured, and an
    // out-of-range index leaves every tab unselected.
    for (const auto& item : m_items) {
        item->view()->setSelected(false);
        item->view()->update();
    }
    if (indexes.empty())
        return;
    if (NJToolbarCollectionViewItem* item = itemAtIndex(indexes.front())) {
        item->view()->setSelected(true);
        item->view()->update();
    }
}

void NJToolbarCollectionView::resizeEvent(QResizeEvent*)
{
    for (const auto& item : m_items)
        item->view()->resize(NJTBView::tabWidth(this), height());
}
