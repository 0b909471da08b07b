#include "platform/AppFonts.h"
#include <QGuiApplication>

#include <gtest/gtest.h>

// Core tests need fonts and images but no widgets.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Pixel positions in tests assume the program's own faces.
    CAppFonts::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
