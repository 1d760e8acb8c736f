/*
 * Runs a private Xvfb server, takes its display name from the server's own output, and opens one
 * XCB connection to it that is used only to intern atoms and send close requests. Every tool and
 * the program under test is started with DISPLAY set to that name, so they all reach this server.
 * Each tool call blocks the test for up to 20 seconds. The destructor closes the connection before
 * ending the server, and kills the server when it has not stopped within five seconds.
 */
#include "VirtualDisplay.h"

#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

VirtualDisplay::VirtualDisplay()
{
    // A black root: a window the program left unpainted shows black, not the root's pattern.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp"), QStringLiteral("-br"), QStringLiteral("-noreset")});
    // -displayfd 1 makes Xvfb choose a free display and write its number and a newline to standard
    // output, so "1\n" becomes ":1"; if either wait times out, name_ stays empty and no connection
    // is opened.
    if (server_.waitForStarted(10000) && server_.waitForReadyRead(10000))
        name_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine().trimmed());
    if (!name_.isEmpty())
        connection_ = xcb_connect(name_.toLatin1().constData(), nullptr);
}

VirtualDisplay::~VirtualDisplay()
{
    if (connection_)
        xcb_disconnect(connection_);
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished();
    }
}

QString VirtualDisplay::missingTool(const QStringList& tools)
{
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    return {};
}

bool VirtualDisplay::ready() const
{
    // xcb_connect returns a connection object even when connecting fails, so the error flag, not
    // the pointer alone, tells whether the connection works.
    return connection_ && !xcb_connection_has_error(connection_);
}

QString VirtualDisplay::xdotool(const QStringList& arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(toolEnvironment());
    tool.start(QStringLiteral("xdotool"), arguments);
    // A tool still running after 20 seconds is waited for no longer; whatever it printed by then
    // is returned.
    tool.waitForFinished(20000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

bool VirtualDisplay::runTool(const QString& tool, const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(toolEnvironment());
    process.start(tool, arguments);
    // A timeout, a crash or a nonzero exit status all count as failure.
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void VirtualDisplay::clickAt(QPoint p, int settleMs) const
{
    // One xdotool call does three steps: it moves the pointer, waits 0.1 s, then presses and
    // releases button 1.
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("sleep"),
             QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("1")});
    if (settleMs > 0)
        QTest::qWait(settleMs);
}

QString VirtualDisplay::windowOf(const QProcess& program) const
{
    // --sync makes xdotool wait until a matching window exists, bounded by the 20 seconds
    // xdotool() allows; when there are several, only the first output line is kept.
    return xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(program.processId())})
        .section(QLatin1Char('\n'), 0, 0);
}

QStringList VirtualDisplay::windowsOf(const QProcess& program) const
{
    const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(program.processId())});
    // Splitting an empty string would give one empty entry, hence the check.
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

QRect VirtualDisplay::geometryOf(const QString& window) const
{
    QRect geometry;
    // --shell prints lines such as "X=10" and "WIDTH=640"; each value is the text after the first
    // '=', and lines with other keys are ignored.
    for (const QString& line : xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).split('\n')) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        // moveLeft and moveTop keep the size and setWidth and setHeight keep the top-left corner,
        // so the order of the lines does not matter.
        if (line.startsWith(QLatin1String("X=")))
            geometry.moveLeft(value);
        else if (line.startsWith(QLatin1String("Y=")))
            geometry.moveTop(value);
        else if (line.startsWith(QLatin1String("WIDTH=")))
            geometry.setWidth(value);
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            geometry.setHeight(value);
    }
    return geometry;
}

void VirtualDisplay::requestClose(const QString& window) const
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // xdotool prints window ids in decimal, which toUInt reads; text that is not a number gives 0.
    event.window = window.toUInt();
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the window itself with an empty event mask, so it goes to the client that created
    // the window, as a window manager's WM_DELETE_WINDOW message does.
    xcb_send_event(connection_, false, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // XCB buffers requests, so the message only leaves once it is flushed.
    xcb_flush(connection_);
}

QProcessEnvironment VirtualDisplay::toolEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name_);
    return environment;
}

QProcessEnvironment VirtualDisplay::programEnvironment(const std::string& home) const
{
    QProcessEnvironment environment = toolEnvironment();
    // The program gets the X11 platform plugin and no input method module, and HOME and
    // XDG_CONFIG_HOME point at the test's home, so its ~/.config is read from there.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("none"));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home + "/.config"));
    return environment;
}

bool VirtualDisplay::start(QProcess& program, const std::string& path, const QStringList& arguments,
                           const std::string& home) const
{
    program.setProcessEnvironment(programEnvironment(home));
    program.start(QString::fromStdString(path), arguments);
    // True once the process runs, not once it shows a window; windowOf waits for the window.
    return program.waitForStarted(10000);
}

unsigned VirtualDisplay::atom(const char* name) const
{
    // Request and reply in one round trip; only_if_exists 0 creates the atom when it is missing.
    // XCB allocates the reply with malloc, hence std::free; a failed reply gives XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}
