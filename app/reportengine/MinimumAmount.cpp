#include "MinimumAmount.h"

#include "ReportStatements.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace ReportRules {

bool isMinimumAmount(const QString& text)
{
    if (isBlank(text))
        return true;
    // The server trims blanks only, not tabs or other control characters.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    const QString number = text.mid(begin, end - begin);
    static const QRegularExpression shape(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!shape.match(number).hasMatch())
        return false;
    // Out of a double's range either way (1e400, 1e-400) the server fails with an overflow.
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    return ok && std::isfinite(value);
}

}
