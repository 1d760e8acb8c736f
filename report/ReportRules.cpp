#include "ReportRules.h"

#include "FormatSettings.h"
#include "TextCodec.h"

namespace {

bool isTrimmedByte(unsigned char c)
{
    return c <= 32;
}

}

namespace ReportRules {

QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

bool isBlank(const QString& text)
{
    return trimmed(text).isEmpty();
}

bool isBlank(const std::string& bytes)
{
    for (char c : bytes)
        if (!isTrimmedByte(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string tableName(const QDateTime& moment, const std::string& runNumber)
{
    return "TMP_" + FormatSettings::instance().formatDateTime(QStringLiteral("HHNNSS"), moment).toStdString() + "_"
        + runNumber;
}

std::string tableNamePrefix(const QDateTime& moment)
{
    return tableName(moment, std::string());
}

std::string periodDate(const QString& text)
{
    const FormatSettings& settings = FormatSettings::instance();
    return settings.formatDate(QStringLiteral("yyyy/mm/dd"), settings.strToDate(text)).toStdString();
}

void customerRange(const QString& cust1, const QString& cust2, ReportValues& values)
{
    values.CUSTFROM = isBlank(cust1) ? std::string() : TextCodec::toCp950(cust1);
    values.CUSTTO = isBlank(cust2) ? values.CUSTFROM : TextCodec::toCp950(cust2);
}

std::string periodText(const ReportValues& values)
{
    static const std::string label = TextCodec::utf8ToCp950("查詢年月: ");
    static const std::string tilde = "\xA1\xE3";
    return label + values.DATEFROM + tilde + values.DATETO;
}

}
