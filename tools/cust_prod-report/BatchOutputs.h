#pragma once
// The files the batch command writes, committed all or nothing. Each one's folder is checked
// before the run; once the report is complete, every file is written beside its target under
// a hidden name (".NAME.new-XXXXXX"), and only when all of them are written (and the run has
// ended well) do they replace the targets. Each target's previous content is kept aside
// (".NAME.prev-XXXXXX", a second link to it, or a copy) until every new file is in place:
// when one replacement fails, the targets already replaced get their previous content back
// and the new files are removed. A failure anywhere leaves the targets as they were and
// nothing beside them.
//
// The hidden files of a run that was killed before it could remove them (kill -9, a power
// cut) carry these two patterns; the next run for the same target removes them.
//
// One exception: the workbook, which alone may meet a limit of its format, does not hold back
// the PDF and the CSV. When it fails, they are written all the same and the failure is kept for
// the command to report afterwards.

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
    // Removes the hidden files an earlier run of a target left behind; the run's own are
    // not there yet. Files that cannot be removed are left.
    void removeLeftovers() const;
    // Writes every file aside. Fails with EFCreateError naming the target file (the
    // workbook's failure only when it is the one output) and, when the
    // disk is full or the folder refuses the write, saying so in the system's words.
    void write(const ReportDocument& document);
    // Moves the written files over their targets, all or none. Fails with EFCreateError
    // naming the target that could not be replaced.
    void commit();
    // The workbook's failure when the other files were written without it; null otherwise.
    std::exception_ptr workbookFailure() const { return workbookFailure_; }

    // The hidden names of a target's files beside it ("XXXXXX" for the unique part).
    static QString newFilePattern(const QString& target);
    static QString previousFilePattern(const QString& target);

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
