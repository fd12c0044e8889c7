#include "NJColorDialogPage.h"

#include "overlay/NJColorFields.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The least room of the spectrum: as small as the page may squeeze it when larger fonts
// make the fields below it taller.
constexpr QSize kLeastSpectrum(260, 60);
constexpr int kBrightnessWidth = 20;
// The fields keep the margins Qt gives the spectrum.
constexpr int kFieldsMargin = 11;

// Qt's dialog closes itself on Escape and Return; embedded, those keys belong to the
// window that hosts it.
class EmbeddedColorDialog final : public QColorDialog {
public:
    explicit EmbeddedColorDialog(QWidget* parent)
        : QColorDialog(parent)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->ignore();
            return;
        default:
            QColorDialog::keyPressEvent(event);
        }
    }
};

} // namespace

NJColorDialogPage::NJColorDialogPage(Section section, QWidget* parent)
    : NJColorPage(parent)
    , m_dialog(new EmbeddedColorDialog(this))
{
    setObjectName(section == Spectrum ? QStringLiteral("colorSpectrumPage") : QStringLiteral("colorPalettesPage"));
    m_dialog->setWindowFlags(Qt::Widget);
    m_dialog->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog | QColorDialog::ShowAlphaChannel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dialog, 1);
    trim(section);
    for (QLabel* label : m_dialog->findChildren<QLabel*>())
        label->setText(label->text().remove(u'&'));
    for (QPushButton* button : m_dialog->findChildren<QPushButton*>())
        button->setText(button->text().remove(u'&'));
    if (section == Spectrum) {
        m_fields = new NJColorFields(colorchannels::HSB, this);
        m_fields->setObjectName(QStringLiteral("spectrumFields"));
        layout->addWidget(m_fields);
        m_fields->setContentsMargins(kFieldsMargin, 0, kFieldsMargin, kFieldsMargin);
        connect(m_fields, &NJColorFields::colorEdited, this, [this](const QColor& color) {
            const QSignalBlocker blocker(m_dialog);
            m_dialog->setCurrentColor(color);
            emit colorEdited(color);
        });
    } else {
        layOutWellsFromTheTop();
    }
    connect(m_dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
        if (m_fields)
            m_fields->setColor(color);
        emit colorEdited(color);
    });
}

void NJColorDialogPage::trim(Section section)
{
    const QString pick = QColorDialog::tr("&Pick Screen Color");
    QWidget* spectrumView = nullptr;
    for (QWidget* child : m_dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* button = qobject_cast<QPushButton*>(child); button && button->text() == pick) {
            m_pickScreenColor = button;
            button->hide();
            continue;
        }
        const bool wells = child->inherits("QWellArray") || child->inherits("QPushButton")
            || (child->inherits("QLabel") && !static_cast<QLabel*>(child)->text().isEmpty());
        const bool spectrum = child->inherits("QColorPicker") || child->inherits("QColorLuminancePicker");
        // The blank label reports the pointer while Qt picks from the screen: we never do.
        // Qt's own fields count in other units than our pages: ours stand in for them.
        const bool screenInfo = child->inherits("QLabel") && static_cast<QLabel*>(child)->text().trimmed().isEmpty();
        if (screenInfo || child->inherits("QColorShower") || (section == Spectrum && wells)
            || (section == Palettes && spectrum))
            child->hide();
        // The spectrum takes the room the page has beside its brightness strip, which
        // follows its height.
        if (child->inherits("QColorPicker")) {
            spectrumView = child;
            child->setMinimumSize(kLeastSpectrum);
            child->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            child->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        } else if (child->inherits("QColorLuminancePicker")) {
            child->setMinimumSize(kBrightnessWidth, kLeastSpectrum.height());
            child->setMaximumSize(kBrightnessWidth, QWIDGETSIZE_MAX);
            child->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        }
    }
    m_dialog->setMinimumSize(0, 0);
    // Qt keeps the dialog at its size hint, centred in the page: it follows the page
    // instead.
    m_dialog->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    if (section != Spectrum)
        return;
    // Every layout around the spectrum gives it the room Qt's stretches would take.
    for (QLayout* column : m_dialog->findChildren<QLayout*>()) {
        if (column->indexOf(spectrumView) < 0)
            continue;
        for (QLayout* inner = column; auto* outer = qobject_cast<QBoxLayout*>(inner->parent()); inner = outer)
            outer->setStretch(outer->indexOf(inner), 1);
    }
}

void NJColorDialogPage::layOutWellsFromTheTop()
{
    // Qt's column of wells pushes the custom colours to the bottom: they follow the
    // basic colours, and the room left lies below them.
    for (QBoxLayout* column : m_dialog->findChildren<QBoxLayout*>()) {
        if (column->direction() != QBoxLayout::TopToBottom)
            continue;
        bool wells = false;
        for (int index = 0; index < column->count(); ++index) {
            const QWidget* widget = column->itemAt(index)->widget();
            wells = wells || (widget && widget->inherits("QWellArray"));
        }
        if (!wells)
            continue;
        for (int index = 0; index < column->count(); ++index) {
            if (QSpacerItem* stretch = column->itemAt(index)->spacerItem())
                stretch->changeSize(0, column->spacing(), QSizePolicy::Minimum, QSizePolicy::Fixed);
        }
        column->addStretch(1);
        column->invalidate();
    }
}

void NJColorDialogPage::setColor(const QColor& color)
{
    const QSignalBlocker blocker(m_dialog);
    // Qt's dialog gives the keyboard to a well that holds the colour, on a page out of
    // sight too: a colour set from elsewhere leaves the keys where they were.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    m_dialog->setCurrentColor(color);
    if (m_fields)
        m_fields->setColor(color);
    if (focus && QApplication::focusWidget() != focus)
        focus->setFocus();
}

void NJColorDialogPage::setShowsAlpha(bool shows)
{
    const QSignalBlocker blocker(m_dialog);
    m_dialog->setOption(QColorDialog::ShowAlphaChannel, shows);
    if (m_fields)
        m_fields->setShowsAlpha(shows);
}
