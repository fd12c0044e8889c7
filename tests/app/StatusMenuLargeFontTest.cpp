#include "ControllerFixture.h"

#include "app/statusmenu/StatusMenuController.h"
#include "app/statusmenu/StatusMenuWidget.h"

#include <QAction>
#include <QScreen>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// The desktop of a user whose font settings say Xft.dpi: 144: text half as large again.
const bool kLargeFonts = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VENDREL_LARGE_FONT_SCREENS);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return true;
}();

class StatusMenuLargeFontTest : public ControllerFixture {};

TEST_F(StatusMenuLargeFontTest, TheMenusSwatchesGrowWithTheText)
{
    ASSERT_TRUE(kLargeFonts);
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 144);
    writeReturningUser({{"HistoryColors", Value(std::vector<Value>{Value("336699FF")})}});
    launchController();
    StatusMenuController controller(*m_delegate);
    controller.initMenulet();
    controller.updateMenulet(false);
    const QMenu* menu = controller.menu();
    // The 16 by 17 pixel image at 96 dpi, in the icon column that the style grows.
    EXPECT_GE(menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu), 24);
    EXPECT_EQ(controller.historyMenuEntries().front()->icon().availableSizes(), QList<QSize>{QSize(24, 26)});
}

} // namespace
