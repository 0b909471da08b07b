#include "platform/DeviceMessageBox.h"
#include "platform/DeviceScreen.h"
#include "platform/DeviceStyle.h"
#include "shell/DeviceDialog.h"
#include "shell/TitleStrip.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every window takes the scale and orientation of the device screen it lies
// on or is opened over; nothing keeps them process-wide.
TEST(DeviceMetrics, DialogsAndControlsTakeThemFromTheirDeviceScreen) {
    for (const int scale : {1, 2})
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (landscape ? " l" : " p"));
            CDeviceScreen screen(scale);
            screen.setLandscape(landscape);
            screen.resize(CDisplay::screenSize(scale, landscape));
            QWidget inner(&screen);
            QWidget leaf(&inner);
            EXPECT_EQ(CDeviceScreen::of(&leaf), &screen);
            EXPECT_EQ(CDeviceScreen::scaleOf(&leaf), scale);

            CDeviceDialog dialog(&screen);
            const CDeviceMetrics m = dialog.deviceMetrics();
            EXPECT_EQ(m.scale, scale);
            EXPECT_EQ(m.landscape, landscape);
            EXPECT_EQ(m.screenRect.size(), screen.size());
            EXPECT_EQ(m.pageAreaSize(), CDisplay::pageAreaSize(scale, landscape));
            dialog.resize(screen.size());
            dialog.show();
            QApplication::processEvents();
            EXPECT_EQ(dialog.titleStrip()->height(), CDisplay::kStripHeight * scale);
            dialog.hide();

            // A message box over the screen is the screen's size, whatever
            // scale the application's style was started at.
            CDeviceStyle::install(3 - scale);
            CDeviceMessageBox box(&leaf, QStringLiteral("Текст"), IMessageBox::NoIcon,
                                  IMessageBox::Ok);
            EXPECT_EQ(box.scale(), scale);
            EXPECT_EQ(box.bounds(), m.screenRect);
        }
    CDeviceStyle::install(1);
}

// Before there is a device screen (the first start's messages), a message
// box takes the scale the program was started at, handed to the style.
TEST(DeviceMetrics, AMessageBoxWithoutAScreenTakesTheStartScale) {
    for (const int scale : {2, 1}) {
        SCOPED_TRACE(scale);
        CDeviceStyle::install(scale);
        QWidget alone;
        EXPECT_EQ(CDeviceScreen::of(&alone), nullptr);
        EXPECT_EQ(CDeviceScreen::scaleOf(&alone), 1);
        CDeviceMessageBox box(nullptr, QStringLiteral("Текст"), IMessageBox::NoIcon,
                              IMessageBox::Ok);
        EXPECT_EQ(box.scale(), scale);
        EXPECT_EQ(box.captionHeight(), 20 * scale);
        EXPECT_EQ(box.bounds().size(), CDisplay::screenSize(scale, false));
    }
    CDeviceStyle::install(1);
}
