#include "BatchOutputs.h"

#include "BatchOptions.h"
#include "CsvExport.h"
#include "Exception.h"
#include "ExportFile.h"
#include "PdfExport.h"
#include "XlsxExport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The workbook library tells its failures on standard error as they happen ("[ERROR] ...",
// naming a temporary file of its own), before the command can say anything: the clerk's
// Traditional Chinese line must come first, and the writer's exception tells the failure
// anyway. Standard error goes nowhere while the workbook is written (on this thread only:
// the command's other thread, BatchStop, writes nothing there).
class LibraryLinesDropped {
public:
    LibraryLinesDropped()
    {
        std::fflush(stderr);
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0)
            ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            ::close(nowhere);
    }
    ~LibraryLinesDropped()
    {
        std::fflush(stderr);
        if (saved_ < 0)
            return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    LibraryLinesDropped(const LibraryLinesDropped&) = delete;
    LibraryLinesDropped& operator=(const LibraryLinesDropped&) = delete;

private:
    int saved_ = -1;
};

QString hiddenPattern(const QString& target, const char* what)
{
    const QFileInfo info(target);
    return QDir(info.absolutePath()).filePath(QStringLiteral(".") + info.fileName() + QLatin1Char('.') + QLatin1String(what)
                                              + QStringLiteral("-XXXXXX"));
}

// What the system says about a write that failed in `folder`, when the writer's own words
// do not say it (a writer may report only "Unknown error", or a file of its own): a full disk
// or a folder that refuses the write. Empty when neither is the case.
std::string folderRefusal(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct statvfs space {};
    if (::statvfs(path.constData(), &space) == 0 && space.f_bavail == 0)
        return std::strerror(ENOSPC);
    if (::access(path.constData(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return {};
}

// The hidden file that keeps a target's previous content until every new file is in place:
// a second link to it, or where the file system or its owner allows none, a copy.
QString keepPrevious(const QString& target)
{
    QTemporaryFile probe(hiddenPattern(target, "prev"));
    if (!probe.open())
        throw EFCreateError(formatMessage(Msg::CannotCreateFile, target.toStdString(), probe.errorString().toStdString()));
    const QString kept = probe.fileName();
    probe.close();
    probe.remove();
    const QByteArray from = QFile::encodeName(target), to = QFile::encodeName(kept);
    if (::link(from.constData(), to.constData()) == 0)
        return kept;
    if (QFile::copy(target, kept))
        return kept;
    const std::string reason = folderRefusal(QFileInfo(target).absolutePath());
    QFile::remove(kept);
    throw EFCreateError(formatMessage(Msg::CannotCreateFile, target.toStdString(),
                                      reason.empty() ? std::string("the previous file cannot be kept") : reason));
}

}

QString BatchOutputs::newFilePattern(const QString& target)
{
    return hiddenPattern(target, "new");
}

QString BatchOutputs::previousFilePattern(const QString& target)
{
    return hiddenPattern(target, "prev");
}

void BatchOutputs::add(Kind kind, const QString& path)
{
    outputs_.push_back({kind, QFileInfo(path).absoluteFilePath(), nullptr});
}

void BatchOutputs::checkPlaces() const
{
    for (const Output& output : outputs_) {
        const QFileInfo target(output.target);
        const QFileInfo folder(target.absolutePath());
        if (!folder.isDir())
            throw BatchUsageError(QStringLiteral("輸出檔的資料夾不存在：%1").arg(folder.filePath()).toStdString());
        if (target.isDir())
            throw BatchUsageError(QStringLiteral("輸出檔是一個資料夾：%1").arg(target.filePath()).toStdString());
        if (::access(QFile::encodeName(folder.filePath()).constData(), W_OK | X_OK) != 0)
            throw EFCreateError(formatMessage(Msg::CannotCreateFile, output.target.toStdString(), std::strerror(errno)));
    }
}

void BatchOutputs::removeLeftovers() const
{
    for (const Output& output : outputs_) {
        const QFileInfo target(output.target);
        const QString name = QRegularExpression::escape(QStringLiteral(".") + target.fileName());
        const QRegularExpression ours(QStringLiteral("^") + name + QStringLiteral("\\.(new|prev)-[A-Za-z0-9]{6}$"));
        const QDir folder(target.absolutePath());
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (ours.match(file.fileName()).hasMatch() && !file.isSymLink())
                QFile::remove(file.absoluteFilePath());
    }
}

void BatchOutputs::write(const ReportDocument& document)
{
    workbookFailure_ = nullptr;
    // The workbook last: it is the one that may meet a limit of its format, and the others do
    // not wait on it.
    std::stable_partition(outputs_.begin(), outputs_.end(), [](const Output& output) { return output.kind != Kind::Xlsx; });
    const bool others = std::any_of(outputs_.begin(), outputs_.end(), [](const Output& output) { return output.kind != Kind::Xlsx; });
    for (Output& output : outputs_) {
        try {
            writeAside(output, document);
        } catch (const Exception&) {
            if (output.kind != Kind::Xlsx || !others)
                throw;
            // The report's other files are written whatever becomes of the workbook.
            workbookFailure_ = std::current_exception();
            output.aside.reset();
        }
    }
}

void BatchOutputs::writeAside(Output& output, const ReportDocument& document)
{
    const QFileInfo target(output.target);
    output.aside = std::make_unique<QTemporaryFile>(newFilePattern(output.target));
    if (!output.aside->open()) {
        const std::string reason = folderRefusal(target.absolutePath());
        throw EFCreateError(formatMessage(Msg::CannotCreateFile, output.target.toStdString(),
                                          reason.empty() ? output.aside->errorString().toStdString() : reason));
    }
    output.aside->close();
    const QString aside = output.aside->fileName();
    // The writers name the file they were given in their messages; the user knows the target.
    try {
        switch (output.kind) {
        case Kind::Pdf:
            PdfExport::writePdf(document, aside);
            break;
        case Kind::Xlsx: {
            const LibraryLinesDropped quiet;
            XlsxExport::writeXlsx(document, aside);
            break;
        }
        case Kind::Csv:
            CsvExport::writeCsv(document, aside);
            break;
        }
    } catch (Exception& error) {
        // Whatever the writer said, the clerk learns of a full disk or a refused folder in the
        // words the advice knows, with the target's name.
        const std::string reason = folderRefusal(target.absolutePath());
        if (!reason.empty() || error.message().find(aside.toStdString()) == std::string::npos) {
            const std::string said = error.message();
            throw EFCreateError(formatMessage(Msg::CannotCreateFile, output.target.toStdString(),
                                              reason.empty() ? said : reason + "\n" + said));
        }
        std::string message = error.message();
        const std::string asideName = aside.toStdString();
        for (size_t at; (at = message.find(asideName)) != std::string::npos;)
            message.replace(at, asideName.size(), output.target.toStdString());
        error.setMessage(message);
        throw;
    }
}

void BatchOutputs::commit()
{
    // The previous contents first: a target that cannot be kept stops the commit before any
    // target has changed.
    std::vector<QString> previous(outputs_.size());
    auto removeKept = [&] {
        for (const QString& kept : previous)
            if (!kept.isEmpty())
                QFile::remove(kept);
    };
    try {
        for (size_t i = 0; i < outputs_.size(); ++i)
            if (outputs_[i].aside && QFileInfo(outputs_[i].target).isFile())
                previous[i] = keepPrevious(outputs_[i].target);
    } catch (...) {
        removeKept();
        throw;
    }
    size_t replaced = 0;
    try {
        for (; replaced < outputs_.size(); ++replaced) {
            Output& output = outputs_[replaced];
            if (!output.aside)
                continue; // the workbook that failed: its target stays as it was
            ExportFile::moveOver(output.aside->fileName(), output.target);
            output.aside->setAutoRemove(false); // it is the target now
        }
    } catch (...) {
        // The targets already replaced get their previous content back; a target that did
        // not exist before goes again.
        for (size_t i = 0; i < replaced; ++i) {
            if (!outputs_[i].aside)
                continue;
            const QByteArray target = QFile::encodeName(outputs_[i].target);
            if (previous[i].isEmpty()) {
                ::unlink(target.constData());
            } else if (std::rename(QFile::encodeName(previous[i]).constData(), target.constData()) != 0) {
                std::fprintf(stderr, "%s: the previous content is kept in %s\n", target.constData(),
                             QFile::encodeName(previous[i]).constData());
                previous[i].clear();
            } else {
                previous[i].clear();
            }
        }
        removeKept();
        // The new files that did not get in go now.
        for (Output& output : outputs_)
            output.aside.reset();
        throw;
    }
    for (Output& output : outputs_)
        output.aside.reset();
    removeKept();
}
