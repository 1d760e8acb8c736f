#include "BatchOutputs.h"

#include "BatchOptions.h"
#include "CsvExport.h"
#include "Exception.h"
#include "ExportFile.h"
#include "PdfExport.h"
#include "XlsxExport.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
    output.aside = std::make_unique<QTemporaryFile>(
        QDir(target.absolutePath()).filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!output.aside->open())
        throw EFCreateError(formatMessage(Msg::CannotCreateFile, output.target.toStdString(),
                                          output.aside->errorString().toStdString()));
    output.aside->close();
    const QString aside = output.aside->fileName();
    // The writers name the file they were given in their messages; the user knows the target.
    try {
        switch (output.kind) {
        case Kind::Pdf:
            PdfExport::writePdf(document, aside);
            break;
        case Kind::Xlsx:
            XlsxExport::writeXlsx(document, aside);
            break;
        case Kind::Csv:
            CsvExport::writeCsv(document, aside);
            break;
        }
    } catch (Exception& error) {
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
    for (Output& output : outputs_) {
        if (!output.aside)
            continue; // the workbook that failed: its target stays as it was
        ExportFile::moveOver(output.aside->fileName(), output.target);
        output.aside->setAutoRemove(false); // it is the target now
        output.aside.reset();
    }
}
