/*
 * Implements the sweep's tests. These are the exact shape of a report table's name, making and
 * reading back a run's mark, and the verdict that joins a mark with the set of live attachments.
 * verdict relies on markedAttachment, which relies on the ReportSql::TableMark prefix that runMark
 * also writes.
 */
#include "SweepRules.h"

#include "ReportServerBlocks.h"

#include <algorithm>
#include <cctype>

namespace {

bool allDigits(const std::string& text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}

namespace SweepRules {

bool isReportTableName(const std::string& name)
{
    // TMP_ HHNNSS _ N
    constexpr size_t prefix = 4, clock = 6;
    // The shortest name that fits is 12 characters, for example TMP_123456_7. The string
    // TMP_123456_ fails the length test.
    if (name.size() < prefix + clock + 2 || name.compare(0, prefix, "TMP_") != 0 || name[prefix + clock] != '_')
        return false;
    // Both the clock part and the part after the second underscore must be non-empty runs of ASCII
    // digits.
    return allDigits(name.substr(prefix, clock)) && allDigits(name.substr(prefix + clock + 1));
}

std::string runMark(long long attachment)
{
    return ReportSql::TableMark + std::to_string(attachment);
}

std::optional<long long> markedAttachment(const std::string& description)
{
    const std::string prefix = ReportSql::TableMark;
    if (description.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string number = description.substr(prefix.size());
    // An attachment number has at most 18 digits; anything longer is no mark of ours.
    if (!allDigits(number) || number.size() > 18)
        return std::nullopt;
    return std::stoll(number);
}

Verdict verdict(const std::string& description, const std::set<long long>& liveAttachments)
{
    const std::optional<long long> attachment = markedAttachment(description);
    if (!attachment)
        return Verdict::NoMark;
    // Example: a mark naming attachment 42 with 42 in the live set is InProgress. With 42 missing
    // from the set it is AttachmentGone.
    return liveAttachments.count(*attachment) ? Verdict::InProgress : Verdict::AttachmentGone;
}

}
