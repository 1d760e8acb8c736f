// cust_prod: the customer-range product-quantity report. The program reads no command line
// and no environment: everything comes from its form data and the files beside it. Only the
// character type of its locale is made UTF-8 when the environment's is not, so that its texts
// reach the window system intact (runtime/Utf8Locale).

#include "CoreDumps.h"
#include "DriverClients.h"
#include "Program.h"
#include "QtThreadsAtExit.h"
#include "Utf8Locale.h"

#include <QApplication>

int main(int argc, char** argv)
{
    CoreDumps::disable();
    Utf8Locale::ensure();
    // Before the application object, so that the wait runs after Qt's modules have ended
    // their threads and before Qt Core's own clean-up (see QtThreadsAtExit.h).
    QtThreadsAtExit::awaitAtExit();
    QApplication application(argc, argv);
    // The window and its connections are gone when runProgram returns; the client libraries
    // end after them, on every way out (see DriverClients.h).
    const DriverClients::EndAllOnReturn endClients;
    return runProgram();
}
