/*
 * Renames a finished export over its target after giving it the target's permission bits or, for a
 * new file, the umask default.
 */
#include "ExportFile.h"

#include "Exception.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

mode_t modeFor(const QByteArray& target)
{
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    // The umask is read by setting it and restoring it; a mask of 022 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}

namespace ExportFile {

void moveOver(const QString& written, const QString& target)
{
    QByteArray from = QFile::encodeName(written), to = QFile::encodeName(target);
    if (::chmod(from.constData(), modeFor(to)) != 0 || std::rename(from.constData(), to.constData()) != 0)
        throw EFCreateError(formatMessage(Msg::CannotCreateFile, target.toStdString(), std::strerror(errno)));
}

}
