/*
 * Reads the handoff INI that names the report's template and its two dataset files, then loads
 * them into a ReportDocument. Each path comes from section [rpttemp] (keys path, tempfile and
 * tempfile2) and is resolved relative to the INI's own folder.
 */
#include "ReportLoader.h"

#include "DatasetFile.h"
#include "IniFile.h"
#include "ReportErrors.h"
#include "TemplateReader.h"
#include "TextCodec.h"
#include "WorkDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

const char* const section = "rpttemp";

QString handoffPath(const TIniFile& ini, const QString& iniPath, const char* key)
{
    // A missing key and a blank value fail alike, naming the INI, the key and the section.
    QString value = TextCodec::fromCp950(ini.readString(section, key, std::string())).trimmed();
    if (value.isEmpty())
        throw EReportDataError(QStringLiteral("%1: the key \"%2\" of section [%3] is missing or empty")
                                   .arg(iniPath, QString::fromLatin1(key), QString::fromLatin1(section))
                                   .toStdString());
    // Backslashes become slashes before resolving, so a relative path such as data\temp.cds works
    // on any platform; an absolute path is kept, and cleanPath removes "." and ".." parts.
    value.replace(u'\\', u'/');
    return QDir::cleanPath(QFileInfo(iniPath).absoluteDir().absoluteFilePath(value));
}

ReportRows loadDataset(const QString& path)
{
    return ReportRows::load(QFile::encodeName(path).toStdString());
}

}

namespace ReportLoader {

QString defaultIniPath()
{
    // Where the program wrote it: the same rule, from the running program's own directory.
    return QFile::decodeName(WorkDir::file("rpttemp.ini").c_str());
}

HandoffFiles readHandoff(const QString& iniPath)
{
    // The INI reader treats a missing file as empty; here it is a failure in its own right.
    QFile probe(iniPath);
    if (!probe.open(QIODevice::ReadOnly))
        throw EFOpenError(formatMessage("Cannot open file \"%s\". %s", iniPath.toStdString(), probe.errorString().toStdString()));
    probe.close();
    TIniFile ini(QFile::encodeName(iniPath).toStdString());
    HandoffFiles files;
    files.templatePath = handoffPath(ini, iniPath, "path");
    files.detailPath = handoffPath(ini, iniPath, "tempfile");
    files.headerPath = handoffPath(ini, iniPath, "tempfile2");
    return files;
}

// Any failure reading the INI, parsing the template, loading a dataset or binding propagates as an
// exception, so no partly loaded document is returned.
std::unique_ptr<ReportDocument> load(const QString& iniPath, const QDateTime& printedAt)
{
    HandoffFiles files = readHandoff(iniPath);
    ReportTemplate tmpl = TemplateReader::read(files.templatePath);
    ReportData data;
    data.detail = loadDataset(files.detailPath);
    data.header = loadDataset(files.headerPath);
    data.detailSource = files.detailPath;
    data.headerSource = files.headerPath;
    return std::make_unique<ReportDocument>(std::move(tmpl), std::move(data), printedAt);
}

}
