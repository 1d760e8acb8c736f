#pragma once
// An X server of the test's own (Xvfb on the first free display), the tools that act on it
// as a user would (xdotool: the real pointer and keyboard), and the close request a window
// manager sends. For tests that drive the built program.

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <string>

struct xcb_connection_t;

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The first of `tools` that is not on the path (for the test's skip), empty when all are.
    static QString missingTool(const QStringList& tools = {QStringLiteral("Xvfb"), QStringLiteral("xdotool")});

    // ":N", or empty when the server did not start.
    const QString& name() const { return name_; }
    // The server runs and the test's own connection to it works.
    bool ready() const;

    // Runs xdotool on this display; its standard output.
    QString xdotool(const QStringList& arguments) const;
    // Runs an X tool (xdotool, import) on this display; true when it ended with status 0.
    bool runTool(const QString& tool, const QStringList& arguments) const;
    // A click of the left button at a point of the screen; then `settleMs` of the test's
    // event loop, the program's turn.
    void clickAt(QPoint p, int settleMs = 0) const;
    // The first visible window of that process, waited for; empty when none came.
    QString windowOf(const QProcess& program) const;
    // The visible windows of a process, in the order the X server lists them.
    QStringList windowsOf(const QProcess& program) const;
    // The window's place and size on the screen.
    QRect geometryOf(const QString& window) const;
    // What a window manager sends for the close box or Alt+F4: WM_PROTOCOLS with
    // WM_DELETE_WINDOW, a client message to the window.
    void requestClose(const QString& window) const;
    // The environment of the built program on this display, with a home of the test's own.
    QProcessEnvironment programEnvironment(const std::string& home) const;
    // Starts `path` on this display in that environment; true once it runs.
    bool start(QProcess& program, const std::string& path, const QStringList& arguments, const std::string& home) const;

private:
    QProcessEnvironment toolEnvironment() const;
    unsigned atom(const char* name) const;

    QProcess server_;
    QString name_;
    xcb_connection_t* connection_ = nullptr;
};
