// The window tests run with one application object for the whole program,
// on the offscreen platform unless another one is asked for. There it has
// two screens (offscreen_screens.json): the desktop, and a small one of
// 400 x 300 pixels, as an 800 x 600 screen scaled by 2 leaves for the
// window.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") == 0) {
        const std::string screens = std::string("offscreen:configfile=") + RAVELIST_TEST_DATA + "/offscreen_screens.json";
        ::setenv("QT_QPA_PLATFORM", screens.c_str(), 1);
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
