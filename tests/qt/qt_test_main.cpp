// The main of the Qt view tests: a widget application on the offscreen
// platform unless another one is asked for, so that the tests and their
// discovery never need a display.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellary"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
