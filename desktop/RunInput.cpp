#include "RunInput.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// How long an ending may take before the program ends without waiting for the run's clean-up
// (a server that does not answer): within the 5 s a session manager or a service manager is
// promised.
constexpr std::chrono::milliseconds endingLimit{4500};

bool isHeldInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::ContextMenu:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// A copy of an input event as it is now, for handing it over later. Not clone(): a pointer
// event's point is shared with the device's state, which later events move. Touch and
// tablet input, context menus and the frame's own clicks are not kept.
std::unique_ptr<QEvent> copyOf(const QEvent* event)
{
    std::unique_ptr<QInputEvent> copy;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<const QMouseEvent*>(event);
        copy = std::make_unique<QMouseEvent>(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                                             e->button(), e->buttons(), e->modifiers(), e->pointingDevice());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* e = static_cast<const QKeyEvent*>(event);
        copy = std::make_unique<QKeyEvent>(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                                           e->nativeVirtualKey(), e->nativeModifiers(), e->text(), e->isAutoRepeat(),
                                           e->count(), e->device());
        break;
    }
    case QEvent::Wheel: {
        const auto* e = static_cast<const QWheelEvent*>(event);
        copy = std::make_unique<QWheelEvent>(e->position(), e->globalPosition(), e->pixelDelta(), e->angleDelta(),
                                             e->buttons(), e->modifiers(), e->phase(), e->inverted(), e->source(),
                                             e->pointingDevice());
        break;
    }
    default:
        return nullptr;
    }
    copy->setTimestamp(static_cast<const QInputEvent*>(event)->timestamp());
    return copy;
}

QWidget* widgetOf(QWindow* window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

xcb_atom_t intern(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool atTopLevel()
{
    return QThread::currentThread()->loopLevel() <= 1 && !QGuiApplication::modalWindow();
}

}

RunInput* RunInput::instance()
{
    static QPointer<RunInput> input;
    if (!input && qobject_cast<QApplication*>(QCoreApplication::instance()))
        input = new RunInput;
    return input;
}

RunInput::RunInput() : QObject(QCoreApplication::instance())
{
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    StatementWorker::setWaitWatcher(this);
    // Input held during a run goes to its windows once the program waits at its top again.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (!held_.empty() && !running_ && atTopLevel())
            QMetaObject::invokeMethod(this, &RunInput::handHeldInputOver, Qt::QueuedConnection);
    });
}

RunInput::~RunInput()
{
    StatementWorker::setWaitWatcher(nullptr);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

RunInput::Scope::Scope(std::function<void()> cancel, QWidget* cancelControl)
{
    if (RunInput* input = instance())
        input->begin(std::move(cancel), cancelControl);
}

RunInput::Scope::~Scope()
{
    if (RunInput* input = instance())
        input->end();
}

void RunInput::begin(std::function<void()> cancel, QWidget* cancelControl)
{
    running_ = true;
    cancelled_ = false;
    pressThrough_ = false;
    cancel_ = std::move(cancel);
    cancelControl_ = cancelControl;
}

void RunInput::end()
{
    running_ = false;
    cancel_ = nullptr;
    cancelControl_ = nullptr;
    // A program on its way out does nothing more the clerk asked for.
    if (ending_)
        held_.clear();
}

void RunInput::requestCancel()
{
    if (!running_ || cancelled_)
        return;
    cancelled_ = true;
    if (cancel_)
        cancel_();
}

void RunInput::requestEnd()
{
    const bool first = !ending_;
    ending_ = true;
    requestCancel();
    // Every event loop ends, those of the run's message boxes, preview and dialogs too, and
    // one opened after this returns at once: the run unwinds to the main loop, which ends.
    QCoreApplication::exit(0);
    if (first)
        std::thread([] {
            std::this_thread::sleep_for(endingLimit);
            std::_Exit(0);
        }).detach();
}

void RunInput::takeInputOfTheStepJustDone()
{
    if (!running_)
        return;
    ++waits_;
    QCoreApplication::processEvents();
    --waits_;
}

bool RunInput::goesToCancelControl(QWindow* window, const QEvent* event) const
{
    if (!cancelControl_ || !cancelControl_->isVisible() || !cancelControl_->isEnabled())
        return false;
    QWidget* top = widgetOf(window);
    if (!top)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    QWidget* under = top->childAt(mouse->position().toPoint());
    return under && (under == cancelControl_ || cancelControl_->isAncestorOf(under));
}

bool RunInput::eventFilter(QObject* receiver, QEvent* event)
{
    if (waits_ == 0)
        return false;
    // A shortcut (an access key) would act before the window sees the key: the key goes to
    // the window instead, where it waits like any other.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // The window system's events reach the window first; the program's own go to widgets.
    auto* window = qobject_cast<QWindow*>(receiver);
    if (!window)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Close) {
        requestEnd();
        return true;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (type == QEvent::KeyPress)
                requestCancel();
            return true;
        }
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        pressThrough_ = running_ && goesToCancelControl(window, event);
        if (pressThrough_)
            return false;
    }
    if (type == QEvent::MouseButtonRelease && pressThrough_) {
        pressThrough_ = false;
        return false;
    }
    if (!isHeldInput(type))
        return false;
    if (!ending_)
        if (std::unique_ptr<QEvent> copy = copyOf(event))
            held_.push_back({window, std::move(copy)});
    return true;
}

bool RunInput::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Only the close of a window behind the run's own modal window: during a wait the close
    // reaches its window and the event filter.
    if (!running_ || waits_ > 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* generic = static_cast<const xcb_generic_event_t*>(message);
    if ((generic->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32)
        return false;
    if (!protocols_) {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return false;
        protocols_ = intern(x11->connection(), "WM_PROTOCOLS");
        deleteWindow_ = intern(x11->connection(), "WM_DELETE_WINDOW");
    }
    if (!protocols_ || client->type != protocols_ || client->data.data32[0] != deleteWindow_)
        return false;
    QWindow* modal = QGuiApplication::modalWindow();
    bool blocked = false;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == client->window)
            blocked = modal && modal != window;
    if (!blocked)
        return false;  // a message box's or the preview's own close is theirs
    requestEnd();
    return true;
}

void RunInput::handHeldInputOver()
{
    if (running_ || !atTopLevel())
        return;
    for (HeldEvent& held : std::exchange(held_, {}))
        if (held.window)
            handOver(held.window, *held.event);
}

void RunInput::handOver(QWindow* window, QEvent& event)
{
    // Each to the widget it is for now: a pointer event to the widget under its point, a key
    // to the widget with the focus, as the window would route it.
    QWidget* top = widgetOf(window);
    if (!top)
        return;
    if (auto* mouse = dynamic_cast<QMouseEvent*>(&event)) {
        const QPoint at = mouse->position().toPoint();
        QWidget* target = top->childAt(at);
        if (!target)
            target = top;
        QMouseEvent mapped(mouse->type(), target->mapFrom(top, at), mouse->scenePosition(), mouse->globalPosition(),
                           mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
        mapped.setTimestamp(mouse->timestamp());
        QCoreApplication::sendEvent(target, &mapped);
    } else if (auto* wheel = dynamic_cast<QWheelEvent*>(&event)) {
        const QPoint at = wheel->position().toPoint();
        QWidget* target = top->childAt(at);
        if (!target)
            target = top;
        QWheelEvent mapped(target->mapFrom(top, at), wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                           wheel->pointingDevice());
        QCoreApplication::sendEvent(target, &mapped);
    } else {
        QWidget* focus = top->focusWidget() ? top->focusWidget() : top;
        QCoreApplication::sendEvent(focus, &event);
    }
}
