#pragma once

#include "overlay/NJColorPage.h"

class NJColorWells;
class QPushButton;

// Qt's basic colours and the user's custom colours (kept by Qt's colour dialog, shared
// with every program that uses it), in wells that share the page's room from its top.
// A picked colour keeps the opacity of the colour being edited.
class NJColorPalettesPage final : public NJColorPage {
    Q_OBJECT
public:
    explicit NJColorPalettesPage(QWidget* parent = nullptr);

    void setColor(const QColor& color) override;
    void setShowsAlpha(bool shows) override;

    NJColorWells* basicWells() const { return m_basic; }
    NJColorWells* customWells() const { return m_custom; }
    QPushButton* addButton() const { return m_add; }

private:
    void picked(const QColor& color);
    void addCustomColor();

    NJColorWells* m_basic = nullptr;
    NJColorWells* m_custom = nullptr;
    QPushButton* m_add = nullptr;
    QColor m_color = Qt::white;
    bool m_showsAlpha = true;
    // The custom colour the next addition replaces.
    int m_nextCustom = 0;
};
