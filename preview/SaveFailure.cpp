#include "SaveFailure.h"

#include "ClerkMessages.h"

namespace SaveFailure {

QString text(const QString& kind, const QString& message)
{
    // Most often the folder cannot be written (another user's, a read-only medium) or the
    // file is open elsewhere: the clerk can pick another place. A full disk is said as such.
    const std::string advice = ClerkMessages::advice(message.toStdString());
    const bool diskFull = advice.find("磁碟空間") != std::string::npos;
    const QString first = diskFull
        ? QStringLiteral("無法儲存 %1 檔：").arg(kind) + QString::fromStdString(advice)
        : QStringLiteral("無法儲存 %1 檔：請改存到您可以寫入的資料夾（例如「文件」），或換一個檔名後再匯出一次。").arg(kind);
    return first + QStringLiteral("\n\n") + message;
}

}
