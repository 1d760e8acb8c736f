#pragma once
// The files the batch command writes. Each one's folder is checked before the run; once the
// report is complete, every file is written beside its target under another name, and only
// when all of them are written (and the run has ended well) are they moved over the targets.
// A failure anywhere leaves the targets as they were and nothing half-written beside them.

#include "ReportDocument.h"

#include <QString>
#include <QTemporaryFile>

#include <memory>
#include <vector>

class BatchOutputs {
public:
    enum class Kind { Pdf, Xlsx, Csv };

    void add(Kind kind, const QString& path);
    bool empty() const { return outputs_.empty(); }

    // Before the run: a folder that does not exist, or a target that is a folder, raises
    // BatchUsageError; a folder the user may not write in raises EFCreateError naming the file.
    void checkPlaces() const;
    // Writes every file aside. Fails with EFCreateError naming the file.
    void write(const ReportDocument& document);
    // Moves the written files over their targets.
    void commit();

private:
    struct Output {
        Kind kind;
        QString target;
        std::unique_ptr<QTemporaryFile> aside; // removed with the object unless moved
    };
    std::vector<Output> outputs_;
};
