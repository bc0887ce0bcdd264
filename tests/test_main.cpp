#include <gtest/gtest.h>

#include <QApplication>

#include "syscolors.h"

// Every test binary runs inside a QApplication (fonts and widgets need one) with the reference
// system colours pinned, so that expected pixels can be written down in the tests.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    vl::PinSysColors(vl::ReferenceSysColors());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
