// The main of every test program: a core application for Qt's event and
// file machinery, never a GUI one, and GoogleTest.

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("TZ", qgetenv("TZ").isEmpty() ? QByteArray("UTC") : qgetenv("TZ"));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
