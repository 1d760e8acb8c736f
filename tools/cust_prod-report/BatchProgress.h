#pragma once
// The batch command's progress: one line per phase of the run on standard error, with the
// time of day, when standard error is a terminal (someone is watching); nothing in a log.

#include "ReportRunObserver.h"

#include <QString>

class BatchProgress : public ReportRunObserver {
public:
    explicit BatchProgress(bool enabled) : enabled_(enabled) {}

    void phaseStarted(ReportPhase phase) override;
    // A line of the command's own (the files written).
    void note(const QString& line) const;

private:
    bool enabled_;
};
