/*
 * Finds the data-access configuration files and checks that this user may read them. A per-user
 * settings file, or a path set process-wide by setSettingsFileOverride, may name each file; a key
 * read as empty falls back to the file beside the executable. requireReadable lets any file that
 * stat cannot see pass. When the file is there but cannot be opened, it throws an EDatabaseError
 * built by unreadableMessage.
 */
#include "DbxConfig.h"

#include "Exception.h"
#include "ExeDir.h"
#include "IniFile.h"

#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string& settingsOverride()
{
    // A function-local static, so the override exists before its first use and one value serves
    // the whole process.
    static std::string path;
    return path;
}

std::string registryFile(const char* key, const char* defaultName)
{
    // The settings file is read afresh on every call.
    std::string named = TIniFile(DbxConfig::settingsFile()).readString("Data Access", key, "");
    return named.empty() ? ExeDir::file(defaultName) : named;
}

// The group that may read the file, when its mode lets the group read it; else empty.
std::string readingGroup(const struct stat& info)
{
    // When the group may not read the file either, membership would not help, so the message gives
    // the system's reason instead.
    if (!(info.st_mode & S_IRGRP))
        return {};
    if (const struct group* entry = getgrgid(info.st_gid))
        return entry->gr_name;
    // A group id with no entry in the group database is shown as its number, e.g. "1001".
    return std::to_string(info.st_gid);
}
}

namespace DbxConfig {

std::string settingsFile()
{
    if (!settingsOverride().empty())
        return settingsOverride();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (dir + "/cust_prod/dbx.ini").toStdString();
}

void setSettingsFileOverride(const std::string& path)
{
    settingsOverride() = path;
}

std::string connectionRegistryFile()
{
    return registryFile("Connection Registry File", "dbxconnections.ini");
}

std::string driverRegistryFile()
{
    return registryFile("Driver Registry File", "dbxdrivers.ini");
}

std::string unreadableMessage(const std::string& path, int error, const std::string& group)
{
    // Only a refusal (EACCES or EPERM) on a file its group may read gets the group advice; any
    // other errno gets strerror's text.
    if ((error == EACCES || error == EPERM) && !group.empty())
        return "無法讀取設定檔「" + path + "」：權限不足。只有 " + group
            + " 群組的成員可以讀取這個檔案；請系統管理員把您的帳號加入這個群組（adduser 帳號 " + group
            + "），重新登入後再啟動程式。\n"
              "Cannot read the configuration file \""
            + path + "\": permission denied. Only members of the group " + group
            + " may read it: ask the administrator to add your account to that group (adduser NAME " + group
            + "), then log in again and start the program";
    const std::string reason = std::strerror(error);
    return "無法讀取設定檔「" + path + "」：" + reason + "。請系統管理員檢查這個檔案。\n"
        + "Cannot read the configuration file \"" + path + "\": " + reason + ". Ask the administrator to check it";
}

void requireReadable(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return;
    // Opening the file is the real test: the mode bits alone do not say whether this user belongs
    // to the file's group.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    // errno is saved before the calls below can change it.
    const int error = errno;
    // The file the administrator edits, not the link beside the executable that leads to it.
    throw EDatabaseError(unreadableMessage(editedFile(path), error, readingGroup(info)));
}

std::string editedFile(const std::string& path)
{
    std::error_code ec;
    // This overload does not throw; a dangling link or any other failure gives back the path as it
    // was given.
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    return ec ? path : real.string();
}

}
