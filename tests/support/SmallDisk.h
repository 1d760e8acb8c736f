#pragma once
// A disk that fills up: a tmpfs of a few kilobytes mounted on a temporary folder, for the
// faults of a full disk (a fetch streamed into its file, a workbook being written). Mounting
// needs root (as the CI machine runs the tests); elsewhere `skipReason()` says why there is none.

#include <QString>
#include <QTemporaryDir>

#include <string>

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when the disk is mounted.
    const std::string& skipReason() const { return skipReason_; }
    QString path() const { return dir_.path(); }
    std::string filePath(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string skipReason_;
};
