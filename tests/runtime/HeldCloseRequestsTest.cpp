// The window system's close request that comes while the program waits for a database call:
// kept through the wait and through a modal window the run opens afterwards (a message box),
// acted on once the program is back at its top. The request takes the platform's way to the
// window (QWindow::close asks the platform window, which delivers the close event to the
// window first, as a window manager's request arrives); the built program under an X server
// is tested in tests/app_report (ProgramUnderXTest).

#include "HeldCloseRequests.h"
#include "StatementWorker.h"
#include "TestQtApp.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(HeldCloseRequests, ACloseDuringAWaitIsActedOnOnlyBackAtTheTop)
{
    testQtApp();
    QWidget window;
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    int closeEvents = 0;
    struct CountCloses : QObject {
        int& count;
        explicit CountCloses(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Close)
                ++count;
            return false;
        }
    } counter(closeEvents);
    window.installEventFilter(&counter);

    // The program's own loop at the top, and a run in one of its handlers (OK's click).
    QEventLoop top;
    QTimer::singleShot(0, [&] {
        {
            StatementWorker worker;
            QTimer::singleShot(20, [&] { window.windowHandle()->close(); });
            worker.run([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
        }
        EXPECT_TRUE(window.isVisible()) << "closed during the wait";
        EXPECT_TRUE(HeldCloseRequests::runGoingOn());
        // The run then shows a message box: its modal loop is no place for the close either.
        QDialog box;
        box.setModal(true);
        QTimer::singleShot(300, &box, &QDialog::accept);
        box.exec();
        EXPECT_TRUE(window.isVisible()) << "closed inside the message box's loop";
        EXPECT_EQ(closeEvents, 0);
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!window.isVisible())
            top.quit();
    });
    watch.start(20);
    QTimer::singleShot(10000, &top, &QEventLoop::quit);
    top.exec();

    // Back at the top: one close, as if the request came then.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closeEvents, 1);
    EXPECT_FALSE(HeldCloseRequests::runGoingOn());
}
