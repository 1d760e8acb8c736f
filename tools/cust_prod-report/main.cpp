// cust_prod-report: the report without a window, for scheduled reports. See BatchOptions.h
// for the command line and BatchReport.h for the exit statuses; docs/batch-report.md.

#include "BatchOptions.h"
#include "BatchReport.h"
#include "BatchStop.h"
#include "Clock.h"
#include "CoreDumps.h"
#include "DriverClients.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>

namespace {

QtMessageHandler qtHandler = nullptr;

// Standard error carries the command's own messages, their first line in Chinese. Qt's notice
// that it picked a runtime directory of its own (a scheduled job has none) says nothing about
// the report and would come first; everything else Qt says is passed on.
void qtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    qtHandler(type, context, message);
}

}

int main(int argc, char** argv)
{
    CoreDumps::disable();
    // Before any thread starts: the termination signals are taken by the run's watcher alone.
    BatchStop::blockSignals();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    BatchOptions options;
    try {
        options = BatchCommandLine::parse(arguments, Clock::today());
    } catch (const BatchUsageError& error) {
        BatchReport::tell(QString::fromUtf8(error.what()));
        return BatchStatus::WrongCommandLine;
    }
    if (options.help) {
        const QByteArray text = BatchCommandLine::helpText().toUtf8();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        return std::fflush(stdout) == 0 ? BatchStatus::Written : BatchStatus::Failed;
    }

    // The report is measured and drawn with fonts, which need a GUI application; nothing is
    // shown, so no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(qtMessage);
    QGuiApplication app(argc, argv);
    const DriverClients::EndAllOnReturn endClients;
    return BatchReport::run(options, ::isatty(STDERR_FILENO) == 1);
}
