#include "Application.h"

#include "ClerkMessages.h"
#include "ErrorReport.h"
#include "MessageBox.h"

#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace {

QString executableFileName()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return QStringLiteral("cust_prod");
    return QFileInfo(QString::fromLocal8Bit(buffer, static_cast<qsizetype>(n))).fileName();
}

// One line per report on standard error, for logs: line breaks of the message are flattened.
void logLine(const std::string& kind, const std::string& text)
{
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    std::fprintf(stderr, "%s: %s\n", kind.c_str(), line.c_str());
    std::fflush(stderr);
}

}

TApplication& TApplication::instance()
{
    static TApplication application;
    return application;
}

QString TApplication::title() const
{
    if (title_.isEmpty())
        return executableFileName();
    return title_;
}

void TApplication::setTitle(const QString& title)
{
    title_ = title;
}

void TApplication::handleException(const std::exception_ptr& error) noexcept
{
    try {
        const ErrorReport::ErrorInfo info = ErrorReport::describe(error);
        if (info.silent)
            return;
        const std::string text = ErrorReport::withHandlerPeriod(info.message);
        logLine(title().toStdString() + ": " + info.className, text);
        // The clerk reads first what happened and what to do, for the failures met often.
        MessageBox::show(title(), QString::fromUtf8(ClerkMessages::withAdvice(text, info.serverCodes)), QMessageBox::Critical);
    } catch (...) {
        // The report itself failed (a test handler that throws, no memory): nothing more
        // can be done without letting the exception reach the event loop.
        std::fputs("error report failed\n", stderr);
    }
}

int TApplication::reportStartupFailure(const std::exception_ptr& error) noexcept
{
    try {
        const ErrorReport::ErrorInfo info = ErrorReport::describe(error);
        const ErrorReport::CodeLocation where = ErrorReport::locate(info.address);
        const std::string text = ErrorReport::startupFailureText(info.className, where.moduleFileName,
                                                                 where.offset, info.message);
        logLine(ErrorReport::StartupFailureCaption, text);
        // The clerk reads first, in Chinese, what happened and what to do; the report itself
        // follows for the administrator. The box bears the program's name when it has one.
        std::string advice
            = ClerkMessages::beginsInChinese(info.message) ? std::string() : ClerkMessages::advice(info.message, info.serverCodes);
        if (advice.empty())
            advice = ErrorReport::StartupFailureAdvice;
        MessageBox::show(title_.isEmpty() ? QString::fromLatin1(ErrorReport::StartupFailureCaption) : title_,
                         QString::fromUtf8(advice + "\r\n" + text), QMessageBox::Critical);
    } catch (...) {
        std::fputs("Application Error\n", stderr);
    }
    return 1;
}

int TApplication::startup(const std::function<void()>& createMainWindow) noexcept
{
    try {
        createMainWindow();
        return 0;
    } catch (...) {
        return reportStartupFailure(std::current_exception());
    }
}
