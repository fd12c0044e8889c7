/*
 * Keeps two horizontal swatch strips: a colour history and a favourites panel that slides over it
 * from the right edge. setupUI builds both strips and must run before the rest does anything;
 * until then several methods return at once and the colour getters yield an empty list. m_history
 * says which strip is active; toggleHistory slides the favourites container between x = 0 and
 * favoriteHiddenRect, where only its button column shows. A swatch's button toggles its colour as
 * a favourite in history mode, or removes it with an animation in favourites mode, and each change
 * is passed to the delegate. m_isBusy blocks overlapping removals and m_toggleHistFavAnimating
 * blocks overlapping slides.
 */
#include "NJSwatchesController.h"

#include "ui_NJSwatchesController.h"

#include "app/AppDelegate.h"
#include "uikit/animation/NJAnimationGroup.h"
#include "uikit/views/NJBlurEffectView.h"
#include "uikit/application/NamedImage.h"
#include "uikit/application/ThemeColors.h"
#include "uikit/views/ViewAdditions.h"
#include "uikit/swatches/WNJICItemView.h"
#include "uikit/swatches/WNJIndicatorCollectionItem.h"
#include "uikit/swatches/WNJIndicatorCollectionView.h"
#include "uikit/swatches/WNJIndicatorScrollView.h"
#include "uikit/windows/WNJVisualEffectWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

// Names of the favourite-mark images: the active one marks a colour already among the favourites;
// styleButton may append "-inv" to the plain one.
constexpr const char* kFavoriteActiveImage = "sample-fav-active";
constexpr const char* kFavoriteImage = "sample-fav";

// Appended to image names so each image has a dark-theme variant: "-inv" in dark mode, nothing
// otherwise.
QString suffix()
{
    return themecolors::darkMode() ? QStringLiteral("-inv") : QString();
}

// The switch's image, and its alternate image while it is on.
void setSwitchImages(QToolButton* button, const QString& name)
{
    // The icon's On state uses name + suffix + "_active", so in dark mode a checked "history"
    // switch shows "history-inv_active". The icon size is the plain image's device-independent
    // size, so a high-density pixmap is drawn at its logical size; a null image leaves the size as
    // it was.
    const QPixmap image = scaledNamedImage(name + suffix(), button);
    QIcon icon(image);
    icon.addPixmap(scaledNamedImage(name + suffix() + QStringLiteral("_active"), button), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    if (!image.isNull())
        button->setIconSize(image.deviceIndependentSize().toSize());
}

// Drops every colour isEqual to the given one and keeps the order of the rest: {a, b, a} without a
// gives {b}. The match is exact, not the 32-bit match used by isFavoriteColor.
std::vector<Color> without(const std::vector<Color>& colors, const Color& color)
{
    std::vector<Color> kept;
    std::copy_if(colors.begin(), colors.end(), std::back_inserter(kept), [&color](const Color& c) { return !c.isEqual(color); });
    return kept;
}

// True only for equal lengths with every pair isEqual; removeItem uses it to see whether the
// favourites changed under a running removal.
bool sameColors(const std::vector<Color>& a, const std::vector<Color>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Color& x, const Color& y) { return x.isEqual(y); });
}

} // namespace

// The strips are not built here but in setupUI. Both switch buttons call toggleHistory, and
// updateCollectionSwitcher shows only one of them at a time.
NJSwatchesController::NJSwatchesController(AppDelegate& delegate, QWidget* parent)
    : QWidget(parent)
    , m_delegate(delegate)
    , m_ui(std::make_unique<Ui::NJSwatchesController>())
{
    m_ui->setupUi(this);
    m_ui->emptyFavoriteView->hide();
    for (QToolButton* button : {m_ui->collectionSwitcherFavorite, m_ui->collectionSwitcherHistory})
        connect(button, &QToolButton::clicked, this, [this] { toggleHistory(); });
}

NJSwatchesController::~NJSwatchesController() = default;

// Hands back the new strip and scroll view through the reference arguments. The strip fills the
// frame and its item size follows the text scale. Both callbacks hold a QPointer, so one that
// fires after the controller is destroyed does nothing.
void NJSwatchesController::buildStrip(WNJIndicatorCollectionView*& strip, WNJIndicatorScrollView*& scrollView,
                                      QWidget* container, const QRect& frame)
{
    scrollView = WNJIndicatorScrollView::withHiddenScrollers(frame, container);
    strip = new WNJIndicatorCollectionView(QRect(QPoint(), frame.size()),
                                           WNJICItemView::itemSize(viewadditions::textScale(this)));
    strip->setFocusPolicy(Qt::StrongFocus);
    scrollView->setWidget(strip);
    // The scroll area would fill the strip with the window colour; the strip is clear.
    strip->setAutoFillBackground(false);
    QPointer<NJSwatchesController> self(this);
    strip->setOnUpdateButton([self](WNJIndicatorCollectionItem& item) {
        if (self)
            self->styleButton(item);
    });
    strip->setOnButtonClick([self](WNJIndicatorCollectionItem& item) {
        if (self)
            self->colorButtonClicked(item);
    });
}

// Order matters: scaleButtonView must run before m_hiddenFavWidth is read, and both strips'
// geometries are derived from that width. m_history is set first, so styleButton sees history mode
// while the strips are built.
void NJSwatchesController::setupUI()
{
    m_history = true;
    scaleButtonView();
    // The part of the favourites panel left on screen while it is hidden. With a width of 400 and
    // buttons 40 wide, the history spans 0–360 and the favourites strip starts at x = 40 inside
    // its container.
    m_hiddenFavWidth = m_ui->buttonView->width();
    m_ui->splitView->setGeometry(rect());
    // The history ends where the slid-out favourites begin, so that no swatch, the
    // selected one least of all, lies under their buttons.
    m_ui->historyContainer->setGeometry(0, 0, width() - m_hiddenFavWidth, height());
    m_ui->emptyHistoryInfo->setGeometry(m_ui->historyContainer->rect());
    buildStrip(m_historyCollectionView, m_historyScrollView, m_ui->historyContainer, m_ui->historyContainer->rect());
    // The clear colour: a clear swatch shows the triangle it stands for.
    m_historyCollectionView->setBackgroundColor(Color());

    viewadditions::embedView(m_ui->favoriteContainer, m_ui->emptyFavoriteView);
    // The favourites strip starts right of the buttons, so while the container stands at
    // favoriteHiddenRect only the buttons are on screen.
    buildStrip(m_favoriteCollectionView, m_favoriteScrollView, m_ui->favoriteContainer,
               QRect(m_hiddenFavWidth, 0, width() - m_hiddenFavWidth, height()));
    m_favoriteCollectionView->setShowSelection(false);
    m_favoriteScrollView->scrollToXPosition(0);
    m_ui->buttonView->raise();
    // The container spans the whole width; showHistory then moves it to the hidden position.
    m_ui->favoriteContainer->setGeometry(0, m_ui->favoriteContainer->y(), width(), height());
    m_historyCollectionView->initalizeAppearance();
    m_favoriteCollectionView->initalizeAppearance();
    applyFavoriteGround();
    m_initialized = true;
    // The first show finds the favourites at rest, not sliding out over the history.
    showHistory();
}

// Chosen by m_history alone; both pointers are null before setupUI.
WNJIndicatorCollectionView* NJSwatchesController::activeCollectionView() const
{
    return m_history ? m_historyCollectionView : m_favoriteCollectionView;
}

NJBlurEffectView* NJSwatchesController::historyContainer() const
{
    return m_ui->historyContainer;
}

QWidget* NJSwatchesController::favoriteContainer() const
{
    return m_ui->favoriteContainer;
}

QWidget* NJSwatchesController::emptyFavoriteView() const
{
    return m_ui->emptyFavoriteView;
}

QToolButton* NJSwatchesController::collectionSwitcherHistory() const
{
    return m_ui->collectionSwitcherHistory;
}

QToolButton* NJSwatchesController::collectionSwitcherFavorite() const
{
    return m_ui->collectionSwitcherFavorite;
}

// Before setupUI builds the strip, a function-local static empty vector is returned, so the
// reference stays valid after the call.
const std::vector<Color>& NJSwatchesController::historyColors() const
{
    static const std::vector<Color> none;
    return m_historyCollectionView ? m_historyCollectionView->content() : none;
}

const std::vector<Color>& NJSwatchesController::favoriteColors() const
{
    static const std::vector<Color> none;
    return m_favoriteCollectionView ? m_favoriteCollectionView->content() : none;
}

void NJSwatchesController::setHistoryColors(const std::vector<Color>& colors)
{
    if (m_historyCollectionView)
        m_historyCollectionView->setContent(colors);
}

void NJSwatchesController::setFavoriteColors(const std::vector<Color>& colors)
{
    if (m_favoriteCollectionView)
        m_favoriteCollectionView->setContent(colors);
}

// Each call scales the widths and margins as they stand now, so a second call would scale them
// again; setupUI is the only caller. Example at scale 1.25: buttons 40 wide become 50; a
// placeholder left margin of 52 becomes 50 + (52 − 40) × 1.25 = 65, so the gap beyond the buttons
// grows with the text too.
void NJSwatchesController::scaleButtonView()
{
    // The favourites' buttons and the placeholder beside them grow with the text.
    const double scale = viewadditions::textScale(this);
    QWidget* buttons = m_ui->buttonView;
    const int plainWidth = buttons->width();
    buttons->setGeometry(0, 0, qRound(plainWidth * scale), height());
    const QMargins margins = buttons->layout()->contentsMargins();
    buttons->layout()->setContentsMargins(qRound(margins.left() * scale), qRound(margins.top() * scale),
                                          qRound(margins.right() * scale), qRound(margins.bottom() * scale));
    QLayout* placeholder = m_ui->emptyFavoriteView->layout();
    QMargins around = placeholder->contentsMargins();
    around.setLeft(buttons->width() + qRound((around.left() - plainWidth) * scale));
    placeholder->setContentsMargins(around);
}

// Favourites strip: the plain mark in history mode, the active one otherwise. History strip: the
// active mark for a colour already a favourite by its 32-bit value; otherwise the plain mark, with
// "-inv" for a swatch that is more than half transparent or whose inverted select colour is white.
void NJSwatchesController::styleButton(WNJIndicatorCollectionItem& item)
{
    QPushButton* button = item.button();
    if (!button)
        return;
    QString name;
    if (item.collectionView() == m_favoriteCollectionView) {
        name = QString::fromLatin1(m_history ? kFavoriteImage : kFavoriteActiveImage);
    } else if (isFavoriteColor(item.representedObject())) {
        name = QString::fromLatin1(kFavoriteActiveImage);
    } else {
        const Color& color = item.representedObject();
        const bool dark = color.alphaComponent() < 0.5 || color.invertedSelectColor().isSame32BitColorAs(Color::white());
        name = QString::fromLatin1(kFavoriteImage) + (dark ? QStringLiteral("-inv") : QString());
    }
    // The object name records the image now shown, so an unchanged button skips loading its pixmap
    // again.
    if (button->objectName() == name)
        return;
    button->setObjectName(name);
    button->setIcon(QIcon(scaledNamedImage(name, button)));
}

void NJSwatchesController::setHistoryBlur(double radius, double saturation)
{
    m_ui->historyContainer->setBlurRadius(static_cast<float>(radius), static_cast<float>(saturation));
}

// Shows each strip only while it has colours and puts a placeholder in place of an empty one, then
// updates which switch button shows.
void NJSwatchesController::updateState()
{
    if (!m_initialized)
        return;
    const bool hasFavorites = !favoriteColors().empty();
    m_ui->emptyFavoriteView->setHidden(hasFavorites);
    m_favoriteScrollView->setHidden(!hasFavorites);
    m_historyScrollView->setHidden(historyColors().empty());
    // What lies under the history strip shows where the strip is hidden.
    m_ui->emptyHistoryInfo->setHidden(!historyColors().empty());
    updateCollectionSwitcher();
}

// Only the switch that leads to the other strip is visible: the favourites switch in history mode,
// the history switch otherwise. Both are left unchecked.
void NJSwatchesController::updateCollectionSwitcher()
{
    m_ui->collectionSwitcherHistory->setChecked(false);
    m_ui->collectionSwitcherFavorite->setChecked(false);
    m_ui->collectionSwitcherHistory->setHidden(m_history);
    m_ui->collectionSwitcherFavorite->setHidden(!m_history);
}

// The container's place while hidden: flush with the right edge and as wide as the button column.
// With width 400 and 40 for the buttons, x = 360.
QRect NJSwatchesController::favoriteHiddenRect() const
{
    return {width() - m_hiddenFavWidth, m_ui->favoriteContainer->y(), m_hiddenFavWidth, m_ui->favoriteContainer->height()};
}

// Ignored while a slide runs or before setupUI, and the completion is then not called. m_history
// flips as soon as the slide has started, so updateState and the button restyling below already
// see the new mode; the busy flag clears in the slide's completion.
void NJSwatchesController::toggleHistoryOnCompletion(Block completion)
{
    if (m_toggleHistFavAnimating || !m_initialized)
        return;
    m_toggleHistFavAnimating = true;
    QPointer<NJSwatchesController> self(this);
    if (m_history) {
        showFavoriteAnimated([self, completion] {
            if (!self)
                return;
            self->m_toggleHistFavAnimating = false;
            if (completion)
                completion();
        });
        m_history = false;
        // The favourites buttons switch to the active mark at once, now that m_history is false.
        m_favoriteCollectionView->updateButtons();
    } else {
        showHistoryAnimated([self, completion] {
            if (!self)
                return;
            // Going back to the history, the favourites buttons are restyled only once the slide
            // has ended.
            self->m_favoriteCollectionView->updateButtons();
            self->m_toggleHistFavAnimating = false;
            if (completion)
                completion();
        });
        m_history = true;
    }
    updateState();
}

// Runs the completion at once when the history already shows; otherwise it runs when the slide
// ends.
void NJSwatchesController::showHistoryOnCompletion(Block completion)
{
    if (m_history) {
        if (completion)
            completion();
        return;
    }
    toggleHistoryOnCompletion(std::move(completion));
}

// Slides the favourites container to x = 0 with easeOutQuart over kSwitchDuration. The first
// favourite is selected at the start and again at the end, and keyboard focus follows from the
// history strip to the favourites.
void NJSwatchesController::showFavoriteAnimated(Block completion)
{
    const QPoint target(0, m_ui->favoriteContainer->y());
    m_favoriteCollectionView->setShowSelection(false);
    m_historyCollectionView->hideSelectionAnimated(true);
    if (!favoriteColors().empty())
        m_favoriteCollectionView->setSelectionIndexes({0});
    const bool historyFocused = m_historyCollectionView->hasFocus();
    QPointer<NJSwatchesController> self(this);
    NJAnimationGroup group(kSwitchDuration, "easeOutQuart");
    group.position(m_ui->favoriteContainer, target);
    if (!WNJVisualEffectWindow::useVisualEffectView()) {
        // Where nothing blurs behind the panel, the history itself blurs as it is covered;
        // an empty history blurs less and keeps its saturation.
        const QPointer<NJBlurEffectView> blur(m_ui->historyContainer);
        const double radius = blur->blurRadius();
        const double saturation = blur->saturationFactor();
        const bool empty = historyColors().empty();
        const double toRadius = empty ? kBlurEmptyHistory : kBlurWithHistory;
        const double toSaturation = empty ? saturation : kBlurSaturation;
        // Linear between the start and target values: a radius going from 0 toward 20 is 5 at
        // progress 0.25.
        group.step([blur, radius, saturation, toRadius, toSaturation](double progress) {
            if (blur)
                blur->setBlurRadius(static_cast<float>(radius + (toRadius - radius) * progress),
                                    static_cast<float>(saturation + (toSaturation - saturation) * progress));
        });
    }
    group.completion([self, completion] {
        if (!self)
            return;
        if (!self->favoriteColors().empty())
            self->m_favoriteCollectionView->setSelectionIndexes({0});
        if (completion)
            completion();
    });
    group.start();
    // Kept so that showHistory can stop a slide that is still running.
    m_switchAnimation = group;
    m_favoriteCollectionView->showSelectionAnimated(false);
    if (historyFocused)
        m_favoriteCollectionView->setFocus();
}

// Slides the favourites back to favoriteHiddenRect with easeInQuart. The closing steps, including
// resetting the blur and the favourites' scroll position, are skipped when the favourites were
// shown again in the meantime.
void NJSwatchesController::showHistoryAnimated(Block completion)
{
    m_favoriteCollectionView->setShowSelection(false);
    m_historyCollectionView->showSelectionAnimated(true);
    const bool favoritesFocused = m_favoriteCollectionView->hasFocus();
    QPointer<NJSwatchesController> self(this);
    NJAnimationGroup group(kSwitchDuration, "easeInQuart");
    group.position(m_ui->favoriteContainer, favoriteHiddenRect().topLeft())
        .completion([self, completion] {
            if (!self || !self->m_history)
                return;
            if (!WNJVisualEffectWindow::useVisualEffectView())
                self->setHistoryBlur(0, 1);
            self->m_favoriteScrollView->scrollToXPosition(0);
            // Sets the history selection again to the indexes it already has.
            const auto selection = self->m_historyCollectionView->selectionIndexes();
            if (!selection.empty())
                self->m_historyCollectionView->setSelectionIndexes(selection);
            if (completion)
                completion();
        });
    group.start();
    m_switchAnimation = group;
    if (favoritesFocused)
        m_historyCollectionView->setFocus();
}

// Shows the history at once, with no animation: it stops any slide, clears the slide flag, puts
// the panel, scroll positions and blur back to rest and selects the first history swatch.
void NJSwatchesController::showHistory()
{
    if (!m_initialized)
        return;
    // A slide still running would carry the panel and the blur on after this; what it
    // would have completed no longer applies.
    if (m_switchAnimation)
        m_switchAnimation->stop();
    m_switchAnimation.reset();
    m_toggleHistFavAnimating = false;
    m_history = true;
    m_ui->favoriteContainer->move(favoriteHiddenRect().topLeft());
    m_historyScrollView->scrollToXPosition(0);
    m_favoriteScrollView->scrollToXPosition(0);
    if (!WNJVisualEffectWindow::useVisualEffectView())
        setHistoryBlur(0, 1);
    m_favoriteCollectionView->setShowSelection(false);
    m_historyCollectionView->showSelectionAnimated(true);
    if (!historyColors().empty())
        m_historyCollectionView->setSelectionIndexes({0});
    updateState();
    m_favoriteCollectionView->updateButtons();
}

// Acts as a click on the selected swatch's button in the active strip; it does nothing while a
// removal runs or when nothing is selected.
void NJSwatchesController::toggleCurrentColorFavorite()
{
    if (m_isBusy || !m_initialized)
        return;
    WNJIndicatorCollectionView* strip = activeCollectionView();
    const auto selection = strip->selectionIndexes();
    if (selection.empty())
        return;
    if (WNJIndicatorCollectionItem* item = strip->itemAtIndex(selection.front()))
        colorButtonClicked(*item);
}

// The button blinks only when the toggle fails, which happens in history mode when the favourites
// are full; removeFavoriteMarkerAnimated always reports success.
void NJSwatchesController::colorButtonClicked(WNJIndicatorCollectionItem& item)
{
    if (!toggleFavoriteColor(item.representedObject()))
        item.blinkButton(kBlinkDuration);
}

bool NJSwatchesController::toggleFavoriteColor(const Color& color)
{
    const bool result = m_history ? toggleFavoriteMarker(color) : removeFavoriteMarkerAnimated(color);
    updateState();
    return result;
}

// Compares 32-bit values, so colours that differ only below 8-bit precision count as the same
// favourite.
bool NJSwatchesController::isFavoriteColor(const Color& color) const
{
    const auto& favorites = favoriteColors();
    return std::any_of(favorites.begin(), favorites.end(),
                       [&color](const Color& favorite) { return favorite.isSame32BitColorAs(color); });
}

// A colour already among the favourites is taken out; a new one goes to the front unless
// kMaxFavorites are already stored, in which case nothing changes and the result is false. The
// strip, the delegate and the history buttons all get the new list.
bool NJSwatchesController::toggleFavoriteMarker(const Color& color)
{
    std::vector<Color> favorites = favoriteColors();
    const auto same = std::find_if(favorites.begin(), favorites.end(),
                                   [&color](const Color& favorite) { return favorite.isSame32BitColorAs(color); });
    if (same != favorites.end()) {
        // Removes every favourite isEqual to the matched one, not only the first.
        favorites = without(favorites, *same);
    } else {
        if (favorites.size() >= kMaxFavorites)
            return false;
        favorites.insert(favorites.begin(), color);
    }
    setFavoriteColors(favorites);
    m_delegate.setFavoriteColors(favorites);
    m_historyCollectionView->updateButtons();
    return true;
}

// Needs a 32-bit match and no removal in progress, and then an exact isEqual match for the index.
// A colour that matches only on 32 bits is left as it is, though the result is still true.
bool NJSwatchesController::removeFavoriteMarkerAnimated(const Color& color)
{
    if (isFavoriteColor(color) && !m_isBusy) {
        const auto& favorites = favoriteColors();
        const auto found = std::find_if(favorites.begin(), favorites.end(),
                                        [&color](const Color& favorite) { return favorite.isEqual(color); });
        if (found != favorites.end()) {
            // The lists as they are now: a hide meanwhile empties the strips, never them.
            const std::vector<Color> remaining = without(favorites, color);
            QPointer<NJSwatchesController> self(this);
            // The swatch's index is its distance from the start of the favourites.
            removeItem(static_cast<std::size_t>(found - favorites.begin()), [self, remaining] {
                if (!self)
                    return;
                self->m_delegate.setFavoriteColors(remaining);
                // Once the last favourite is gone while the favourites show, the panel slides back
                // to the history.
                if (!self->m_history && self->favoriteColors().empty())
                    self->toggleHistory();
                self->m_historyCollectionView->updateButtons();
                self->m_ui->favoriteContainer->update();
            });
        }
    }
    return true;
}

// Two stages: the swatch rises until it is above the strip (y = −height) with easeInExpo, taking
// kRemoveLastDuration when it is the only swatch; then the later swatches close the gap and the
// content is replaced. m_isBusy stays set through both and is cleared only when the content has
// been replaced, which blocks other removals and toggleCurrentColorFavorite.
void NJSwatchesController::removeItem(std::size_t index, Block completion)
{
    WNJIndicatorCollectionView* strip = m_favoriteCollectionView;
    WNJIndicatorCollectionItem* item = strip->itemAtIndex(index);
    if (!item)
        return;
    m_isBusy = true;
    const Color color = item->representedObject();
    const std::vector<Color> before = strip->content();
    QWidget* view = item->view();
    const double duration = strip->content().size() > 1 ? kRemoveDuration : kRemoveLastDuration;
    const auto selection = strip->selectionIndexes();
    // The selection arrow leaves with the swatch when the removed swatch is the selected one.
    if (!selection.empty() && selection.front() == index)
        strip->animateArrowOut();
    QPointer<NJSwatchesController> self(this);
    NJAnimationGroup(duration, "easeInExpo")
        .position(view, QPoint(view->x(), -view->height()))
        .completion([self, strip, color, before, index, completion] {
            if (!self)
                return;
            // The swatches after the removed one close the gap in one movement, and
            // the selection marks ride along with a selected swatch among them; the
            // content then changes under views already in place.
            NJAnimationGroup group(kRemoveCommitDuration);
            if (sameColors(strip->content(), before))
                self->closeGap(group, index);
            group
                .completion([self, strip, color, before, index, completion] {
                    if (!self)
                        return;
                    const auto selected = strip->selectionIndexes();
                    // A hide meanwhile emptied the strip: leave it empty.
                    if (sameColors(strip->content(), before)) {
                        strip->setContent(without(before, color));
                        const std::size_t count = strip->content().size();
                        // Selection after the removal, with count already reduced. Removing index
                        // 1 while 3 is selected selects 2. Removing the selected index 2 keeps 2,
                        // clamped to count − 1. Removing 3 while 1 is selected changes nothing.
                        // With nothing selected, s = count + 1 and the last swatch is selected.
                        const std::size_t s = selected.empty() ? count + 1 : selected.front();
                        if (index <= s && count > 0) {
                            const std::size_t next = index < s && s > 0 ? s - 1 : s;
                            strip->setSelectionIndexes({std::min(next, count - 1)});
                        }
                    }
                    self->m_isBusy = false;
                    if (completion)
                        completion();
                })
                .start();
        })
        .start();
}

// Moves every swatch after the index one item width to the left, stopping at the first index with
// no item. The selection view and arrow move too, but only when the selection lies after the
// removed swatch.
void NJSwatchesController::closeGap(NJAnimationGroup& group, std::size_t index) const
{
    WNJIndicatorCollectionView* strip = m_favoriteCollectionView;
    const QPoint step(strip->itemSize().width(), 0);
    for (std::size_t later = index + 1; WNJIndicatorCollectionItem* shifted = strip->itemAtIndex(later); ++later)
        group.position(shifted->view(), shifted->view()->pos() - step);
    const auto selected = strip->selectionIndexes();
    if (selected.empty() || selected.front() <= index)
        return;
    for (QWidget* mark : std::initializer_list<QWidget*> {strip->selectionView(), strip->arrowView()}) {
        if (mark)
            group.position(mark, mark->pos() - step);
    }
}

// The colour is added only once the history is showing, after any slide back has ended.
void NJSwatchesController::addColor(const Color& color)
{
    QPointer<NJSwatchesController> self(this);
    showHistoryOnCompletion([self, color] {
        if (self)
            self->addColorToHistory(color);
    });
}

// The list is first cut to kMaxHistory − 1 so that, with the new colour in front, it holds at most
// kMaxHistory; the oldest colours drop off the end. A colour already in the history is not removed
// first, so it can appear twice.
void NJSwatchesController::addColorToHistory(const Color& color)
{
    std::vector<Color> history = historyColors();
    if (history.size() > kMaxHistory - 1)
        history.resize(kMaxHistory - 1);
    history.insert(history.begin(), color);
    setHistoryColors(history);
    m_historyCollectionView->setSelectionIndexes({0});
    updateState();
}

// Replaces the selected swatch of the active strip with the colour unless it is already equal, and
// keeps the same selection indexes. With no favourites to show, it switches to the history first.
void NJSwatchesController::updateActiveColorWith(const Color& color)
{
    if (!m_history && favoriteColors().empty())
        toggleHistory();
    WNJIndicatorCollectionView* strip = activeCollectionView();
    std::vector<Color> list = strip->content();
    const auto selection = strip->selectionIndexes();
    if (!list.empty() && !selection.empty() && selection.front() < list.size() && !list[selection.front()].isEqual(color)) {
        list[selection.front()] = color;
        strip->setContent(list);
        strip->setSelectionIndexes(selection);
    }
    strip->updateButtons();
}

// The argument is not used; only the active strip's buttons are restyled.
void NJSwatchesController::updateButtonState(unsigned long)
{
    if (m_initialized)
        activeCollectionView()->updateButtons();
}

// Empties both strips; the delegate's stored favourites are left as they are.
void NJSwatchesController::clearAllItems()
{
    setHistoryColors({});
    setFavoriteColors({});
}

void NJSwatchesController::applyFavoriteGround()
{
    // Where no vibrancy tints the favourites, the blurred history would show through
    // their empty slots and behind their placeholder as tinted smudges: the ground hides it.
    QWidget* panel = m_ui->favoriteContainer;
    const bool ground = !WNJVisualEffectWindow::useVisualEffectView();
    panel->setAutoFillBackground(ground);
    if (!ground)
        return;
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, WNJVisualEffectWindow::tintColorFromAppearance());
    panel->setPalette(palette);
}

void NJSwatchesController::initializeAppearance()
{
    if (!m_initialized)
        return;
    m_favoriteCollectionView->initalizeAppearance();
    m_historyCollectionView->initalizeAppearance();
    applyFavoriteGround();
    // The kit's white tint would paint a light band under the history in the dark
    // theme: the history panel shows the window's own themed background instead.
    m_ui->historyContainer->setTintColor(std::nullopt);
    // A theme change while the favourites cover the history keeps the blur.
    if (!WNJVisualEffectWindow::useVisualEffectView() && m_history)
        setHistoryBlur(0, 1);
    // Placeholder labels use white in dark mode and the application palette's text colour
    // otherwise.
    const QColor text = themecolors::darkMode() ? QColor(Qt::white) : QApplication::palette().color(QPalette::Text);
    for (QLabel* label : {m_ui->favoriteEmptyInfo, m_ui->emptyHistoryPickText, m_ui->emptyHistoryMakeText}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    // The placeholder images and switch icons are loaded again with the current theme's suffix.
    m_ui->loupeImage->setPixmap(scaledNamedImage(QStringLiteral("loupe") + suffix(), m_ui->loupeImage));
    m_ui->colorPanelImage->setPixmap(scaledNamedImage(QStringLiteral("colorPanel") + suffix(), m_ui->colorPanelImage));
    m_ui->favoriteImage->setPixmap(scaledNamedImage(QStringLiteral("favorites") + suffix(), m_ui->favoriteImage));
    setSwitchImages(m_ui->collectionSwitcherFavorite, QStringLiteral("favorites"));
    m_ui->collectionSwitcherFavorite->setToolTip(QString::fromUtf8(kFavoritesToolTip));
    setSwitchImages(m_ui->collectionSwitcherHistory, QStringLiteral("history"));
    m_ui->collectionSwitcherHistory->setToolTip(QString::fromUtf8(kHistoryToolTip));
    updateCollectionSwitcher();
    // The switches' parent is repainted so the new icons show at once.
    m_ui->collectionSwitcherHistory->parentWidget()->update();
}
