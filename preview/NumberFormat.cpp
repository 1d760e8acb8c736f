/*
 * Parses a number pattern of #, 0, comma and point, with literal text around it and an optional
 * negative section after a semicolon, and uses it both to format values and to rebuild a
 * spreadsheet format code. The constructor splits the pattern, and parseSection reduces each part
 * to prefix, suffix, grouping and digit counts. format picks the section through showsNegative,
 * and formatAbs writes the magnitude.
 */
#include "NumberFormat.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

NumberFormat::NumberFormat(const QString& pattern)
{
    empty_ = pattern.trimmed().isEmpty();
    // An empty pattern formats with up to eight decimals and no trailing zeros, but its
    // spreadsheet code stays General.
    QString text = empty_ ? QStringLiteral("0.########") : pattern;
    int semicolon = text.indexOf(u';');
    positive_ = parseSection(semicolon < 0 ? text : text.left(semicolon));
    if (semicolon >= 0) {
        negative_ = parseSection(text.mid(semicolon + 1));
        hasNegative_ = true;
    }
}

NumberFormat::Section NumberFormat::parseSection(const QString& text)
{
    Section section;
    auto isPatternChar = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
    int first = 0;
    while (first < text.size() && !isPatternChar(text[first]))
        ++first;
    int last = first;
    while (last < text.size() && isPatternChar(text[last]))
        ++last;
    // Only the first run of pattern characters counts: in $#,##0.00 USD the prefix is $, the
    // suffix is USD with its leading space, and the section has grouping, one integer digit and
    // exactly two decimals.
    section.prefix = text.left(first);
    section.suffix = text.mid(last);
    QString digits = text.mid(first, last - first);
    int dot = digits.indexOf(u'.');
    QString integerPart = dot < 0 ? digits : digits.left(dot);
    QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);
    section.grouping = integerPart.contains(u',');
    section.minIntegerDigits = std::max<int>(integerPart.count(u'0'), 1);
    section.minDecimals = fraction.count(u'0');
    section.maxDecimals = std::min<int>(fraction.count(u'0') + fraction.count(u'#'), 15);
    return section;
}

QString NumberFormat::formatAbs(const Section& section, double value)
{
    QString digits = QString::number(value, 'f', section.maxDecimals);
    int dot = digits.indexOf(u'.');
    QString integerPart = dot < 0 ? digits : digits.left(dot);
    QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);
    // QString::number has already rounded; zeros beyond minDecimals are then dropped, so with 0.0#
    // the value 2.5 gives 2.50 and then 2.5.
    while (fraction.size() > section.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (integerPart.size() < section.minIntegerDigits)
        integerPart.prepend(u'0');
    if (section.grouping)
        for (int i = integerPart.size() - 3; i > 0; i -= 3)
            integerPart.insert(i, u',');
    QString result = section.prefix + integerPart;
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    return result + section.suffix;
}

bool NumberFormat::showsNegative(double value) const
{
    // Decided on the digits as they will be shown, so that -0.001 is not "-0.00".
    if (!(value < 0))
        return false;
    QString digits = QString::number(std::fabs(value), 'f', positive_.maxDecimals);
    return std::any_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

QString NumberFormat::format(double value) const
{
    if (std::isnan(value))
        return {};
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    const Section& plain = positive_;
    double magnitude = std::fabs(value);
    if (!showsNegative(value))
        return formatAbs(plain, magnitude);
    if (hasNegative_)
        return formatAbs(negative_, magnitude);
    return u'-' + formatAbs(plain, magnitude);
}

QString NumberFormat::sectionCode(const Section& section)
{
    // Literal text goes between quotes; a quote of its own is written \" outside them.
    auto literal = [](const QString& text) {
        QStringList pieces = text.split(u'"');
        for (QString& piece : pieces)
            if (!piece.isEmpty())
                piece = u'"' + piece + u'"';
        return pieces.join(QStringLiteral("\\\""));
    };
    QString digits(section.minIntegerDigits, u'0');
    if (section.grouping) {
        // The integer digits are padded to four and a comma follows the first: a single 0 becomes
        // #,##0.
        while (digits.size() < 4)
            digits.prepend(u'#');
        digits.insert(1, u',');
    }
    if (section.maxDecimals > 0)
        digits += u'.' + QString(section.minDecimals, u'0') + QString(section.maxDecimals - section.minDecimals, u'#');
    return literal(section.prefix) + digits + literal(section.suffix);
}

QString NumberFormat::spreadsheetCode() const
{
    if (empty_)
        return QStringLiteral("General");
    QString code = sectionCode(positive_);
    if (hasNegative_)
        code += u';' + sectionCode(negative_);
    return code;
}
