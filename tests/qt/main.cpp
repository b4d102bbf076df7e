#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // The Qt platform's tests never need a real display, not even to list themselves.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests close their windows; the application lives on for the next test.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
