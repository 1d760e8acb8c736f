/*
 * Turns the batch report's command line into BatchOptions. The words go through the shared
 * CommandLineOptions parser, and then each value is checked in turn: dates, minimum amount,
 * timeout and output files. The first problem throws BatchUsageError through wrong, with a
 * Traditional Chinese message ending in a pointer to --help. Dates are rewritten in the date
 * edit's format and checked by ReportRules, so a batch run accepts the same periods as the window.
 * helpText holds the matching usage text.
 */
#include "BatchOptions.h"

#include "CommandLineOptions.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "MinimumAmount.h"
#include "ReportRules.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <map>
#include <string>
#include <vector>

namespace {

// Since wrong never returns, its callers need no return or break after it, as the switch below
// relies on.
[[noreturn]] void wrong(const QString& firstLine, const QString& detail = {})
{
    QString message = firstLine;
    if (!detail.isEmpty())
        message += u'\n' + detail;
    message += QStringLiteral("\n請以 cust_prod-report --help 查看用法。");
    throw BatchUsageError(message.toStdString());
}

// yyyy/mm/dd, yyyy-mm-dd, "today" or "yesterday", as the date edit would show it; whether it
// is a date of the calendar is the engine's rule (ReportRules::periodDate).
QString dateText(const QString& option, const QString& value, QDate today)
{
    // The shared format settings decide both the separator and how today and yesterday are
    // written.
    const FormatSettings& format = FormatSettings::instance();
    QString text;
    if (value == QStringLiteral("today")) {
        text = format.dateToStr(today);
    } else if (value == QStringLiteral("yesterday")) {
        text = format.dateToStr(today.addDays(-1));
    } else {
        // The back-reference \2 requires the same separator in both places, so a slash followed by
        // a dash is rejected. The month and day may have one or two digits.
        static const QRegularExpression shape(QStringLiteral("^([0-9]{4})([/-])([0-9]{1,2})\\2([0-9]{1,2})$"));
        const QRegularExpressionMatch match = shape.match(value);
        if (!match.hasMatch())
            wrong(QStringLiteral("日期格式錯誤：%1 %2（請寫 yyyy/mm/dd、yyyy-mm-dd、today 或 yesterday）。").arg(option, value));
        const QString separator(format.dateSeparator);
        // Only the separator is replaced. The digits stay as typed, and ReportRules then decides
        // whether the day exists.
        text = match.captured(1) + separator + match.captured(3) + separator + match.captured(4);
    }
    try {
        // The result is discarded. The call is made only for the EConvertError it throws on an
        // impossible day.
        ReportRules::periodDate(text);
    } catch (const EConvertError& error) {
        wrong(QStringLiteral("日期不存在：%1 %2。").arg(option, value), QString::fromStdString(error.message()));
    }
    return text;
}

}

namespace BatchCommandLine {

BatchOptions parse(const QStringList& arguments, QDate today)
{
    CommandLineOptions::Syntax syntax;
    // These ten options take a value. The two help spellings below are switches.
    for (const char* option : {"--from", "--to", "--cust-from", "--cust-to", "--minimum", "--remark", "--pdf", "--xlsx", "--csv",
                               "--timeout"})
        syntax.options.push_back({option, true, false});
    syntax.options.push_back({"--help", false, true});
    syntax.options.push_back({"-h", false, true});
    syntax.singleDashIsOption = true;
    syntax.plainArguments = false;
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    const CommandLineOptions given = CommandLineOptions::parse(words, syntax);
    const QString argument = QString::fromStdString(given.argument());
    // Every parse problem stops here with its own message. An unknown option and a value given to
    // a switch share one message.
    switch (given.problem()) {
    case CommandLineOptions::Problem::None:
        break;
    case CommandLineOptions::Problem::UnknownOption:
    case CommandLineOptions::Problem::ValueForSwitch:
        wrong(QStringLiteral("不認得的選項：%1。").arg(argument));
    case CommandLineOptions::Problem::PlainArgument:
        wrong(QStringLiteral("多餘的參數：%1。").arg(argument));
    case CommandLineOptions::Problem::MissingValue:
        wrong(QStringLiteral("選項 %1 少了值。").arg(argument));
    case CommandLineOptions::Problem::GivenTwice:
        wrong(QStringLiteral("選項 %1 重複了。").arg(argument));
    }
    BatchOptions options;
    // Help is checked after parse errors but before the required options, so --help alone succeeds
    // without --from and --to.
    if (given.isSet("--help") || given.isSet("-h")) {
        options.help = true;
        return options;
    }
    auto value = [&given](const char* option) { return QString::fromStdString(given.value(option)); };
    // The message names the missing option and which end of the period it sets.
    for (const char* required : {"--from", "--to"})
        if (!given.isSet(required))
            wrong(QStringLiteral("缺少選項 %1（查詢期間的%2）。").arg(QString::fromLatin1(required),
                                                                    QString::fromUtf8(std::string(required) == "--from" ? "第一天" : "最後一天")));

    // Relative words are resolved against the `today` passed in, not the clock, so a caller
    // decides what today is.
    options.criteria.dateFrom = dateText(QStringLiteral("--from"), value("--from"), today);
    options.criteria.dateTo = dateText(QStringLiteral("--to"), value("--to"), today);
    options.criteria.custFrom = value("--cust-from");
    options.criteria.custTo = value("--cust-to");
    options.criteria.minimum = value("--minimum");
    try {
        // Only the exception matters here. The minimum is kept as the text given and is reported
        // back with the engine's message.
        ReportRules::minimumAmount(options.criteria.minimum);
    } catch (const Exception& notAnAmount) {
        wrong(QStringLiteral("%1（選項 --minimum %2）。").arg(QString::fromUtf8(notAnAmount.message()), options.criteria.minimum));
    }
    options.remark = value("--remark");
    // The remark is kept both on the options and in the criteria.
    options.criteria.remark = options.remark;
    options.pdf = value("--pdf");
    options.xlsx = value("--xlsx");
    options.csv = value("--csv");
    if (given.isSet("--timeout")) {
        bool number = false;
        // toInt fails on text that is not a whole number or that overflows an int. A value of 0 or
        // below is also refused.
        const int seconds = value("--timeout").toInt(&number);
        if (!number || seconds <= 0)
            wrong(QStringLiteral("時間限制不正確：--timeout %1（請寫大於 0 的秒數）。").arg(value("--timeout")));
        options.timeoutSeconds = seconds;
    }

    // Pointers into options let one loop check all three outputs in a fixed order, so a duplicate
    // names the earlier option first.
    const std::pair<const char*, QString*> outputs[] = {{"--pdf", &options.pdf}, {"--xlsx", &options.xlsx}, {"--csv", &options.csv}};
    std::map<QString, QString> places;
    for (const auto& [option, path] : outputs) {
        if (!given.isSet(option))
            continue;
        if (path->isEmpty())
            wrong(QStringLiteral("選項 %1 少了檔名。").arg(QString::fromLatin1(option)));
        // Comparing absolute paths catches one file written two ways. For example, --pdf r.out and
        // --csv ./r.out both name the same file.
        const QString place = QFileInfo(*path).absoluteFilePath();
        if (auto other = places.find(place); other != places.end())
            wrong(QStringLiteral("輸出檔重複：%1 與 %2 是同一個檔案（%3）。").arg(other->second, QString::fromLatin1(option), *path));
        places[place] = QString::fromLatin1(option);
    }
    // Only an option that was set counts, so at least one of the three outputs must be given.
    if (places.empty())
        wrong(QStringLiteral("沒有指定輸出檔：請至少給 --pdf、--xlsx 或 --csv 其中之一。"));
    return options;
}

// The text's exit statuses and option list are for the administrator. The parser above enforces
// the options.
QString helpText()
{
    return QStringLiteral(
        "用法：cust_prod-report --from 日期 --to 日期 [--cust-from 客戶代號] [--cust-to 客戶代號]\n"
        "                       [--minimum 金額] [--remark 文字] [--pdf 檔案] [--xlsx 檔案] [--csv 檔案]\n"
        "                       [--timeout 秒數]\n"
        "\n"
        "不開視窗產生「客戶區間商品數量表」，寫成 PDF、Excel 活頁簿或 CSV 檔（至少一種）。\n"
        "連線設定與參數檔和程式 cust_prod 相同（執行者的設定）。\n"
        "\n"
        "  --from 日期、--to 日期  查詢期間的第一天與最後一天：yyyy/mm/dd、yyyy-mm-dd、today 或 yesterday\n"
        "  --cust-from 客戶代號    第一個客戶代號；不給則為所有客戶\n"
        "  --cust-to 客戶代號      最後一個客戶代號；不給則只有第一個客戶\n"
        "  --minimum 金額          客戶合計金額低於此數者不列出\n"
        "  --remark 文字           報表的備註\n"
        "  --pdf 檔案              PDF 檔\n"
        "  --xlsx 檔案             Excel 活頁簿（.xlsx）\n"
        "  --csv 檔案              CSV 檔（UTF-8）\n"
        "  --timeout 秒數          整個報表的時間限制；超過即中止（結束狀態 1）\n"
        "  --help                  顯示這段說明\n"
        "\n"
        "輸出檔只在報表完整產生後才一起寫入或取代；失敗或中止時原有的檔案不變。\n"
        "結束狀態：0 已寫出；3 查無符合資料（未寫出任何檔案）；2 命令列或日期錯誤；1 其他錯誤或超過時間限制；\n"
        "130 被中斷（SIGINT）；143 被終止（SIGTERM、SIGHUP）。\n"
        "\n"
        "Builds the customer-range product-quantity report without a window and writes it as PDF,\n"
        "Excel workbook or CSV. Exit status: 0 written, 3 nothing to report, 2 wrong command line\n"
        "or date, 1 any other failure or the time limit, 130 interrupted (SIGINT), 143 terminated\n"
        "(SIGTERM, SIGHUP). See man cust_prod-report.\n");
}

}
