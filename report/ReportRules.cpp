/*
 * Turns what the user typed into the byte values a run puts into its statements, and builds the
 * user's error messages. Texts go to the database's Big5 code page through TextCodec. The checks
 * throw EConvertError with a message saying what to change. Customer codes and remarks are scanned
 * for characters Big5 lacks before anything is stored. The message builders take Big5 bytes back
 * from the server and return UTF-8 or QString text.
 */
#include "ReportRules.h"

#include "Exception.h"
#include "FormatSettings.h"
#include "ReportServerBlocks.h"
#include "TextCodec.h"

#include <QSet>

namespace {

bool isTrimmedByte(unsigned char c)
{
    // A byte counts as blank by the same code-32 rule that trimmed uses for characters, so spaces,
    // tabs and NULs all count; an empty string is blank, since the loop never runs.
    return c <= 32;
}

}

namespace ReportRules {

QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Characters are scanned from both ends, so control characters count as blank but a non-ASCII
    // space such as U+3000 does not; " \tAB\n" gives "AB", and an all-blank text ends with begin
    // == end, giving "".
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
    // At 14:05:09 with run number "123" this gives "TMP_140509_123".
    return "TMP_" + FormatSettings::instance().formatDateTime(QStringLiteral("HHNNSS"), moment).toStdString() + "_"
        + runNumber;
}

std::string tableNamePrefix(const QDateTime& moment)
{
    // With an empty run number, the text stops after the "_", ready for a number to be appended.
    return tableName(moment, std::string());
}

std::string periodDate(const QString& text)
{
    const FormatSettings& settings = FormatSettings::instance();
    // The fixed "yyyy/mm/dd" form is what lets checkPeriodOrder compare two dates as plain
    // strings.
    return settings.formatDate(QStringLiteral("yyyy/mm/dd"), settings.strToDate(text)).toStdString();
}

namespace {

void checkCustomerCode(const QString& code)
{
    const QStringList missing = charactersBig5CannotHold(code);
    if (!missing.isEmpty())
        throw EConvertError(QStringLiteral("客戶代號「%1」中有 Big5 無法儲存的字：%2。資料庫裡不會有這樣的代號，請改正後再查詢。")
                                .arg(code, missing.join(u'、'))
                                .toStdString());
}

}

QStringList charactersBig5CannotHold(const QString& text)
{
    QStringList missing;
    QSet<uint> seen;
    for (const char32_t c : text.toUcs4()) {
        // ASCII is skipped because Big5 holds all of it; this also keeps a typed '?' from being
        // reported by the '?' test below. The set reports each character once, in order of first
        // occurrence.
        if (c < 0x80 || seen.contains(c))
            continue;
        seen.insert(c);
        // The character is built from one code point, so a character above U+FFFF is converted as
        // a whole rather than as two separate surrogates.
        const QString character = QString::fromUcs4(&c, 1);
        // The converter marks a character it has no code for with a '?'.
        if (TextCodec::toCp950(character) == "?")
            missing.append(character);
    }
    return missing;
}

void checkPeriodOrder(const std::string& dateFrom, const std::string& dateTo)
{
    // "yyyy/mm/dd" texts order as their dates do.
    if (dateFrom > dateTo)
        throw EConvertError("查詢期間的起日 " + dateFrom + " 在迄日 " + dateTo
                            + " 之後：請把起日改成不晚於迄日的日期。");
}

void checkRemark(const QString& remark)
{
    const QStringList missing = charactersBig5CannotHold(remark);
    if (!missing.isEmpty())
        throw EConvertError(QStringLiteral("備註中有 Big5 無法儲存的字：%1。請改用繁體字或其他寫法，報表不會替您更改備註。")
                                .arg(missing.join(u'、'))
                                .toStdString());
    // The bytes are counted only after the Big5 check passes, so each character is one or two
    // bytes; 101 Chinese characters give 202 bytes, and the message reports 2 over.
    const qsizetype bytes = static_cast<qsizetype>(TextCodec::toCp950(remark).size());
    if (bytes > RemarkBytes)
        throw EConvertError(QStringLiteral("備註太長：共 %1 個位元組，比報表表頭可存的 %2 個位元組多了 %3 個"
                                           "（中文字每字 2 個位元組）。請刪減後再按確定。")
                                .arg(bytes)
                                .arg(RemarkBytes)
                                .arg(bytes - RemarkBytes)
                                .toStdString());
}

std::string nullValueLine(const std::string& column, const std::string& document)
{
    if (document.empty())
        return {};
    // The server's CASE gives its texts as the longest of them, blank-padded.
    const std::string field = column.substr(0, column.find_last_not_of(' ') + 1);
    const QString id = TextCodec::fromCp950(document);
    QString what;
    // PD_ITEMNAME has a message of its own, because the name must be added in the product data,
    // not in the document.
    if (field == "CUST_ID")
        what = QStringLiteral("客戶代號");
    else if (field == "CUST_NAME")
        what = QStringLiteral("客戶名稱");
    else if (field == "U_PRICE")
        what = QStringLiteral("單價");
    else if (field == "V_QTY")
        what = QStringLiteral("數量");
    else if (field == "PD_ITEMNAME")
        return QStringLiteral("單據 %1 的商品在商品資料中沒有品名（空值）：請在商品資料補上品名後再查詢。")
            .arg(id)
            .toStdString();
    else
        what = QStringLiteral("資料");
    return QStringLiteral("單據 %1 的%2是空的（空值）：請在該單據補上%2後再查詢。").arg(id, what).toStdString();
}

QString missingProductsLine(int64_t lines, const std::vector<std::string>& codes)
{
    QStringList shown;
    for (size_t i = 0; i < codes.size() && i < size_t(ReportSql::MissingCodesShown); ++i)
        shown << (codes[i].empty() ? QStringLiteral("（空白）") : TextCodec::fromCp950(codes[i]));
    QString line = QStringLiteral("%1 筆明細的商品編號不在商品資料中，未列入報表：%2").arg(lines).arg(shown.join(u'、'));
    if (codes.size() > size_t(ReportSql::MissingCodesShown))
        line += QStringLiteral(" …");
    return line;
}

void customerRange(const QString& cust1, const QString& cust2, ReportValues& values)
{
    // Both codes are checked before either is stored, so a failure leaves `values` unchanged.
    checkCustomerCode(cust1);
    checkCustomerCode(cust2);
    values.CUSTFROM = isBlank(cust1) ? std::string() : TextCodec::toCp950(cust1);
    // cust1 "C001" with a blank cust2 gives the range C001 to C001. A blank cust1 leaves CUSTFROM
    // empty, and the statements then drop the customer test.
    values.CUSTTO = isBlank(cust2) ? values.CUSTFROM : TextCodec::toCp950(cust2);
}

std::string periodText(const ReportValues& values)
{
    // Both statics are built once; the label is converted so the whole header text is Big5 bytes,
    // like the ASCII dates that follow it.
    static const std::string label = TextCodec::utf8ToCp950("查詢年月: ");
    static const std::string tilde = "\xA1\xE3";
    return label + values.DATEFROM + tilde + values.DATETO;
}

}
