/*
 * Mounts a tmpfs of `kilobytes` on a temporary folder, or records why it could not; errno is read
 * right after the failed mount.
 */
#include "SmallDisk.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

SmallDisk::SmallDisk(int kilobytes)
{
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    if (!dir_.isValid())
        skipReason_ = "no temporary folder";
    else if (::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        skipReason_ = std::string("a small disk needs a tmpfs mount (root): ") + std::strerror(errno);
    else
        mounted_ = true;
}

SmallDisk::~SmallDisk()
{
    // This runs before dir_ is destroyed, so the folder is unmounted before QTemporaryDir removes
    // it; MNT_DETACH unmounts even with files still open on it.
    if (mounted_)
        ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
}
