#pragma once
// The files the batch command writes. Each one's folder is checked before the run; once the
// report is complete, every file is written beside its target under another name, and only
// when all of them are written (and the run has ended well) are they moved over the targets.
// A failure anywhere leaves the targets as they were and nothing half-written beside them,
// with one exception: the workbook, which alone may meet a limit of its format, does not hold
// back the PDF and the CSV. When it fails, they are written all the same and the failure is
// kept for the command to report afterwards.

#include "ReportDocument.h"

#include <QString>
#include <QTemporaryFile>

#include <exception>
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
    // Writes every file aside. Fails with EFCreateError naming the file (the workbook's failure
    // only when it is the one output).
    void write(const ReportDocument& document);
    // Moves the written files over their targets.
    void commit();
    // The workbook's failure when the other files were written without it; null otherwise.
    std::exception_ptr workbookFailure() const { return workbookFailure_; }

private:
    struct Output {
        Kind kind;
        QString target;
        std::unique_ptr<QTemporaryFile> aside; // removed with the object unless moved
    };
    void writeAside(Output& output, const ReportDocument& document);

    std::vector<Output> outputs_;
    std::exception_ptr workbookFailure_;
};
