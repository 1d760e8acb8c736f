/*
 * Turns the clerk's typed minimum into the plain numeric text the run's statement compares
 * against, or throws EConvertError naming the field. The text is normalized (NFKC) and trimmed,
 * plainForm checks its shape and rebuilds it without thousands separators, and the length limit is
 * checked on that rebuilt form.
 */
#include "MinimumAmount.h"

#include "Exception.h"
#include "ReportRules.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace ReportRules {

namespace {

std::optional<QString> plainForm(const QString& text)
{
    // Group 1 is the sign, group 2 either digits grouped by three with at least one comma or a
    // plain run of digits, group 3 the decimals; "1,5" fails because a comma must be followed by
    // exactly three digits.
    static const QRegularExpression shape(
        QStringLiteral("^([+-]?)([0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(2).remove(u',');
    const QString fraction = match.captured(3);
    // A lone sign or point matches the shape but carries no digits.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // A plus sign is dropped, a missing whole part becomes "0" and a point without decimals is
    // dropped: ".5" -> "0.5", "5." -> "5", "-1,000.25" -> "-1000.25".
    const QString plain = (match.captured(1) == u"-" ? QStringLiteral("-") : QString())
        + (whole.isEmpty() ? QStringLiteral("0") : whole) + (fraction.isEmpty() ? QString() : u'.' + fraction);
    // Beyond a double's range the server cannot convert it.
    bool converted = false;
    // The C locale reads '.' as the decimal point whatever the desk's locale is.
    const double value = QLocale::c().toDouble(plain, &converted);
    if (!converted || !std::isfinite(value))
        return std::nullopt;
    return plain;
}

}

std::string minimumAmount(const QString& typed)
{
    // Full-width forms (an input method's digits, "，", "．", "－") become plain ones.
    const QString text = trimmed(typed.normalized(QString::NormalizationForm_KC));
    if (text.isEmpty())
        return {};
    if (const std::optional<QString> plain = plainForm(text)) {
        // The length counts the sign and the point as well as the digits.
        if (plain->size() > MinimumAmountLongest)
            throw EConvertError(std::string(MinimumAmountLabel) + "「" + typed.toStdString() + "」太長：去掉千分位後有 "
                                + std::to_string(plain->size()) + " 個字元，資料庫最多只能比較 "
                                + std::to_string(MinimumAmountLongest) + " 個字元的金額");
        return plain->toStdString();
    }
    throw EConvertError(std::string(MinimumAmountLabel) + "「" + typed.toStdString()
                        + "」不是金額。請輸入數字，例如 1000、1,000 或 -250.5");
}

}
