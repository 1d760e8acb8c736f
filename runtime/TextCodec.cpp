/*
 * Wraps the byte converters, passing UTF-8 std::string between them and QString.
 */
#include "TextCodec.h"

namespace TextCodec {

QString fromCp950(std::string_view bytes)
{
    return QString::fromStdString(cp950ToUtf8(bytes));
}

std::string toCp950(const QString& text)
{
    return utf8ToCp950(text.toStdString());
}

}
