#include "HeldCloseRequests.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One per process, a child of the application object; made by the first wait.
class Keeper : public QObject, public QAbstractNativeEventFilter {
public:
    static Keeper* instance(bool make)
    {
        static QPointer<Keeper> keeper;
        if (!keeper && make && QCoreApplication::instance())
            keeper = new Keeper;
        return keeper;
    }

    void waitBegins()
    {
        ++waits_;
        runGoingOn_ = true;
    }
    void waitEnds() { --waits_; }
    bool runGoingOn() const { return runGoingOn_; }

protected:
    // During a wait: a close event that reaches a window.
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (waits_ == 0 || event->type() != QEvent::Close)
            return false;
        // The window system's requests reach the window (the program's own close() goes to
        // the widget).
        auto* window = qobject_cast<QWindow*>(receiver);
        if (!window)
            return false;
        held_.emplace_back(window);
        return true;
    }

    // On the X platform: WM_DELETE_WINDOW for a window that cannot take it now.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (!runGoingOn_ || eventType != "xcb_generic_event_t")
            return false;
        const auto* generic = static_cast<const xcb_generic_event_t*>(message);
        if ((generic->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->format != 32 || !isDeleteWindow(*client))
            return false;
        QWindow* window = windowWithId(client->window);
        if (!window)
            return false;
        // A message box's or the preview's own close is theirs.
        QWindow* modal = QGuiApplication::modalWindow();
        if (waits_ == 0 && (!modal || modal == window))
            return false;
        held_.emplace_back(window);
        return true;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        posted_ = false;
        // Something came first that took the program away from its top (a click held back
        // during the run that starts another): the next time it waits there, it tries again.
        if (!atTopLevel())
            return true;
        runGoingOn_ = false;
        for (const QPointer<QWindow>& window : std::exchange(held_, {}))
            if (window) {
                QCloseEvent close;
                QCoreApplication::sendEvent(window, &close);
            }
        return true;
    }

private:
    Keeper() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
        // The loop at the top waits for events once everything before it has been handled.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (runGoingOn_ && !posted_ && atTopLevel()) {
                posted_ = true;
                QCoreApplication::postEvent(this, new QEvent(QEvent::User));
            }
        });
    }
    ~Keeper() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool atTopLevel() const
    {
        return waits_ == 0 && QThread::currentThread()->loopLevel() <= 1 && !QGuiApplication::modalWindow();
    }

    static QWindow* windowWithId(xcb_window_t id)
    {
        for (QWindow* window : QGuiApplication::allWindows())
            if (window->handle() && window->winId() == id)
                return window;
        return nullptr;
    }

    bool isDeleteWindow(const xcb_client_message_event_t& client)
    {
        if (!protocols_) {
            auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
            if (!x11 || !x11->connection())
                return false;
            protocols_ = intern(x11->connection(), "WM_PROTOCOLS");
            deleteWindow_ = intern(x11->connection(), "WM_DELETE_WINDOW");
        }
        return protocols_ && client.type == protocols_ && client.data.data32[0] == deleteWindow_;
    }

    static xcb_atom_t intern(xcb_connection_t* connection, const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    int waits_ = 0;
    bool runGoingOn_ = false;
    bool posted_ = false;
    std::vector<QPointer<QWindow>> held_;
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
};

}

namespace HeldCloseRequests {

void waitBegins()
{
    if (Keeper* keeper = Keeper::instance(true))
        keeper->waitBegins();
}

void waitEnds()
{
    if (Keeper* keeper = Keeper::instance(false))
        keeper->waitEnds();
}

bool runGoingOn()
{
    const Keeper* keeper = Keeper::instance(false);
    return keeper && keeper->runGoingOn();
}

}
