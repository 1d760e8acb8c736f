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
    // Removes the hidden files an earlier run of a target left behind; the run's own are
    // not there yet. Files that cannot be removed are left.
    void removeLeftovers() const;
    // Writes every file aside. Fails with EFCreateError naming the target file and, when the
    // disk is full or the folder refuses the write, saying so in the system's words.
    void write(const ReportDocument& document);
    // Moves the written files over their targets, all or none. Fails with EFCreateError
    // naming the target that could not be replaced.
    void commit();

    // The hidden names of a target's files beside it ("XXXXXX" for the unique part).
    static QString newFilePattern(const QString& target);
    static QString previousFilePattern(const QString& target);

private:
    struct Output {
        Kind kind;
        QString target;
        std::unique_ptr<QTemporaryFile> aside; // removed with the object unless moved
    };
    std::vector<Output> outputs_;
};
