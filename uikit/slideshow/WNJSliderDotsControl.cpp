/*
 * Builds a row of flat push buttons, one per slide, each tagged with its index in a dynamic
 * property, and forwards a click on a dot to the slider view as that index. setDotsCount deletes
 * and rebuilds every dot and places the row over the slider; setIndexOfHighlightedDot swaps icons
 * by comparing tags; dotAt finds a dot by its tag. The highlighted index is kept in a field, so
 * dots built later still pick up the right icon.
 */
#include "uikit/slideshow/WNJSliderDotsControl.h"

#include "uikit/application/NamedImage.h"
#include "uikit/slideshow/WNJSliderView.h"
#include "uikit/views/ViewAdditions.h"

#include <QPushButton>

WNJSliderDotsControl::WNJSliderDotsControl(QWidget* parent)
    : QWidget(parent)
{
}

QPushButton* WNJSliderDotsControl::dotAt(unsigned index) const
{
    // Only direct children are searched. Returns the first button whose tag matches, and nullptr
    // when none does, e.g. for an index at or past the dot count.
    for (QPushButton* dot : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (dot->property(kTagProperty).toUInt() == index)
            return dot;
    }
    return nullptr;
}

void WNJSliderDotsControl::setDotsCount(unsigned count)
{
    m_dotsCount = count;
    // Every earlier dot is deleted first, so a second call leaves only the second count's dots and
    // their connections.
    qDeleteAll(findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly));
    // The dots grow with the text around them.
    const QIcon dotIcon(scaledNamedImage(QLatin1String(kDotImage), this));
    const QIcon activeIcon(scaledNamedImage(QLatin1String(kActiveDotImage), this));
    const int size = viewadditions::scaledPixelSize(kDotSize, this);
    const int spacing = viewadditions::scaledPixelSize(kDotSpacing, this);
    for (unsigned i = 0; i < count; ++i) {
        auto* dot = new QPushButton(this);
        dot->setFlat(true);
        dot->setFocusPolicy(Qt::NoFocus);
        // Dots sit one spacing apart, the first at x 0, all on the row's top edge.
        dot->setGeometry(static_cast<int>(i) * spacing, 0, size, size);
        // New dots keep the highlight: the first slide shows before the others are added.
        dot->setIcon(i == m_indexOfHighlightedDot ? activeIcon : dotIcon);
        dot->setIconSize(QSize(size, size));
        dot->setProperty(kTagProperty, i);
        dot->show();
        connect(dot, &QPushButton::clicked, this, [this, i] {
            if (m_sliderView)
                m_sliderView->dotViewSelected(static_cast<int>(i));
        });
    }
    // The widget is one spacing wider than the dots' own span of (count - 1) * spacing + size;
    // adding the spacing back into x centres the dots themselves. With 3 dots at scale 1 the width
    // is 81, the dots span 59, and x comes to (sliderWidth - 59) / 2.
    const int width = static_cast<int>(count) * spacing + size;
    const int sliderWidth = m_sliderView ? m_sliderView->width() : 0;
    const int sliderHeight = m_sliderView ? m_sliderView->height() : 0;
    // The row's top lies reservedHeight above the slider's bottom, so at scale 1 it leaves 8
    // pixels below the 15-pixel dots.
    setGeometry((sliderWidth - width + spacing) / 2, sliderHeight - reservedHeight(), width, size);
}

int WNJSliderDotsControl::reservedHeight() const
{
    // Margin and dot size are scaled as one sum, so the band rounds once rather than twice.
    return viewadditions::scaledPixelSize(kBottomMargin + kDotSize, this);
}

void WNJSliderDotsControl::setIndexOfHighlightedDot(unsigned index)
{
    m_indexOfHighlightedDot = index;
    const QIcon dotIcon(scaledNamedImage(QLatin1String(kDotImage), this));
    const QIcon activeIcon(scaledNamedImage(QLatin1String(kActiveDotImage), this));
    // Only icons change here; an index with no dot leaves every dot plain.
    for (QPushButton* dot : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        dot->setIcon(dot->property(kTagProperty).toUInt() == index ? activeIcon : dotIcon);
}
