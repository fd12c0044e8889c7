#pragma once

#include <QPushButton>

// The favourite button on a swatch. Its star is drawn with an outline in the opposite
// shade, so that it shows on any swatch colour: a gold star on yellow included.
class FavoriteStarButton final : public QPushButton {
    Q_OBJECT
public:
    explicit FavoriteStarButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
