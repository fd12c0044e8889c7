#pragma once

#include "windows/AboutInfoWindow.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// The about window at any font size: the program's icon, `iconPixels` wide, above the
// name, the copyright with its licence on one line, and no gap above the buttons wider
// than two lines of text.
inline void expectCompactWithTheIconAndOneCopyrightLine(const AboutInfoWindow& about, int iconPixels)
{
    const QLabel* copyright = about.copyrightText();
    const QFontMetrics metrics(copyright->font());
    EXPECT_TRUE(copyright->text().contains("MIT licence")) << copyright->text().toStdString();
    EXPECT_GE(copyright->width(), metrics.horizontalAdvance(copyright->text()));
    EXPECT_LT(copyright->height(), 2 * metrics.lineSpacing());

    const auto* image = about.findChild<QLabel*>("iconImage");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixmap().deviceIndependentSize().toSize(), QSize(iconPixels, iconPixels));
    EXPECT_LT(image->geometry().bottom(), about.infoText()->geometry().top());

    const int gap = about.homepageButton()->geometry().top() - copyright->geometry().bottom();
    EXPECT_LT(gap, 2 * metrics.lineSpacing());
}
