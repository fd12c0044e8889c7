#pragma once

#include "overlay/NJColorPage.h"

class NJColorFields;
class QColorDialog;
class QPushButton;

// The spectrum page: the spectrum and brightness strip of Qt's colour dialog, without
// buttons or a window of their own, and our own fields below them in place of Qt's,
// which count in other units than the other pages.
class NJColorDialogPage final : public NJColorPage {
    Q_OBJECT
public:
    explicit NJColorDialogPage(QWidget* parent = nullptr);

    void setColor(const QColor& color) override;
    void setShowsAlpha(bool shows) override;

    QColorDialog* dialog() const { return m_dialog; }
    // The dialog's screen-colour button; its owner may move it out of the dialog.
    QPushButton* pickScreenColorButton() const { return m_pickScreenColor; }

private:
    void trim();

    QColorDialog* m_dialog = nullptr;
    NJColorFields* m_fields = nullptr;
    QPushButton* m_pickScreenColor = nullptr;
};
