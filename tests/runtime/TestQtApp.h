#pragma once
// Widget tests need a QApplication; the test binary has no main() of its own.

#include <QApplication>

inline QApplication& testQtApp()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    static int argc = 1;
    static char name[] = "runtime_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a window shown by a test leaves input devices of the platform that must
    // not be torn down after the application's own parts at exit.
    return *new QApplication(argc, argv);
}
