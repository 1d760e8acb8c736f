#pragma once
// Which report tables a sweep drops. A report run names its table "TMP_" + the time of day
// (six digits) + "_" + a number, and marks it, in the request that creates it, with the
// attachment that runs the report as the table's description: "cust_prod run, attachment N"
// (ReportSql::TableMark; N is the run's CURRENT_CONNECTION). A table of that name whose mark names an attachment the
// server still lists belongs to a run in progress; any other (no mark, or its attachment gone:
// the desk ended or crashed) belongs to a run that has ended. A table without a mark may still
// be in use (a release before the mark, during an upgrade): the sweep drops it only when told.

#include <optional>
#include <set>
#include <string>

namespace SweepRules {

// The whole name is "TMP_" + six digits + "_" + one or more digits.
bool isReportTableName(const std::string& name);

// The mark of a run on the attachment `attachment`.
std::string runMark(long long attachment);
// The attachment a description marks, when it is exactly a run's mark.
std::optional<long long> markedAttachment(const std::string& description);

enum class Verdict {
    InProgress,     // marked by an attachment that is still there: keep
    NoMark,         // unknown: drop only when unmarked tables are included
    AttachmentGone, // ended: drop
};
Verdict verdict(const std::string& description, const std::set<long long>& liveAttachments);

}
