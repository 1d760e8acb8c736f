#pragma once
// Widget tests need a QApplication; a test binary without a main() of its own makes it on
// first use with this.

#include <QApplication>

#include <cerrno>

inline QApplication& testQtApp()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    static int argc = 1;
    static char* argv[] = {program_invocation_name, nullptr};
    // Never destroyed: a window shown by a test leaves input devices of the platform that must
    // not be torn down after the application's own parts at exit.
    return *new QApplication(argc, argv);
}
