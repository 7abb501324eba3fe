// Test main: one QApplication on the offscreen platform for every test of the executable, speaking
// Russian as the program does.
#include "platform/ui/Russian.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    platform::ui::installRussian(app);
    return RUN_ALL_TESTS();
}
