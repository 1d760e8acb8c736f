#include "Program.h"

#include "Application.h"
#include "FrameAccessible.h"
#include "GridAccessible.h"
#include "QtTranslation.h"
#include "SkinAccessibility.h"
#include "RunInput.h"
#include "StartupLookupDialog.h"
#include "TerminationSignals.h"
#include "Tfrmcust_prod.h"

#include <QApplication>
#include <QPointer>
#include <memory>

void endOnTerminationRequest(bool mainLoopRunning)
{
    RunInput* input = RunInput::instance();
    if (input && input->runInProgress())
        input->requestEnd();
    else if (mainLoopRunning)
        QCoreApplication::quit();  // before the main loop runs, quit() is not heard
    else
        QCoreApplication::exit(0);
}

int runProgram()
{
    // Qt's own buttons and dialogs speak the program's language (確定, 取消, 列印).
    const QtTranslation qtTexts;
    // Message boxes are titled with the program's name, in the clerk's language.
    TApplication::instance().setTitle(QStringLiteral("客戶區間商品數量表"));
    SkinAccessibility::install();
    GridAccessible::install();
    FrameAccessible::install();

    // Before the connection opens, so that a signal during start-up is not lost.
    bool mainLoopRunning = false;
    TerminationSignals terminationSignals([&mainLoopRunning] { endOnTerminationRequest(mainLoopRunning); });

    std::unique_ptr<Tfrmcust_prod> created;
    const int startupResult = TApplication::instance().startup([&] {
        try {
            created = std::make_unique<Tfrmcust_prod>();
            createStartupLookupDialog(*created);
        } catch (...) {
            // A connection that reached the server may have let the client library put its
            // handlers in front of ours: a signal while the failure box is up is ours too.
            terminationSignals.reclaim();
            throw;
        }
    });
    if (startupResult != 0)
        return startupResult;
    // The connection is open: the database client library has put its own handlers in front
    // of ours. Its handler would shut the library down on a thread of its own while the
    // program ends; the program closes its connections itself, so the signal is ours alone.
    terminationSignals.reclaim();

    // Closing the main window ends the program, whatever other windows exist: the window
    // frees itself (and with it the connection and every component), and that ends the loop.
    QPointer<Tfrmcust_prod> frmcust_prod = created.release();
    frmcust_prod->setAttribute(Qt::WA_DeleteOnClose);
    const bool quitOnLastWindow = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(frmcust_prod, &QObject::destroyed, qApp, &QCoreApplication::quit);
    frmcust_prod->show();
    mainLoopRunning = true;
    QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindow);
    delete frmcust_prod.data();  // the loop can also end without the window closing
    return 0;
}
