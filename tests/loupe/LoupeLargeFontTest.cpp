/*
 * Checks the lens UI under a large-font desktop: the info box's fonts, height, width and padding
 * scale by 1.5 while the lens diameter stays at its pixel value. The environment is set during
 * static initialization, so it is in place before any test body runs.
 */
#include "loupe/LensLayer.h"
#include "loupe/QVLensUIInfoRenderer.h"
#include "tests/loupe/LensTest.h"

#include "foundation/Dictionary.h"

#include <cmath>

namespace {

// As the program sees a desktop whose font settings say Xft.dpi: 144.
const bool kLargeFonts = [] {
    // 144 against the usual 96 gives the 1.5 factor the assertions below use.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VENDREL_LARGE_FONT_SCREENS);
    // With high-DPI scaling off, only the font settings can enlarge the UI, so any change to the
    // lens diameter would be a fault of the font scaling.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return true;
}();

using LoupeLargeFontTest = LensTest;

TEST_F(LoupeLargeFontTest, TheInfoBoxGrowsWithTheTextWhileTheLensKeepsItsPixels)
{
    m_view->setCapturedImg(solid(qRgb(201, 201, 201)));
    m_stack->setExportFormat(QVFormatDefinition(Dictionary{
        {"name", Value("HEX")}, {"displayFormat", Value("{{hexColor(color)}}")}, {"colorProfile", Value("srgb")}}));
    const double diameter = m_view->diameterValue();
    m_stack->setLensCenter(QPointF(640, 512));
    m_stack->redrawAll();
    render();

    const QVLensUIInfoRenderer& info = m_stack->infoRenderer();
    EXPECT_EQ(info.headlineFont().pixelSize(), 15);
    EXPECT_EQ(info.formatFont().pixelSize(), 14);
    const QRectF box = m_stack->getUILayerByName("QVUIInfoLayer")->frame();
    // 49 × 1.5 = 73.5, rounded to 74.
    EXPECT_EQ(box.height(), std::round(49 * 1.5));
    // Margins and padding grow too: the text keeps its distance from the box's edges.
    EXPECT_GE(box.width(), info.headlineWidth() + 2 * std::round(16 * 1.5));
    EXPECT_EQ(m_view->diameterValue(), diameter);
    m_stack->setColorInfo(2);
    // After setColorInfo(2) the box becomes a 74 by 74 square, keeping the scaled height as its
    // width.
    EXPECT_EQ(m_stack->getUILayerByName("QVUIInfoLayer")->frame().size(), QSizeF(74, 74));
}

} // namespace
