#pragma once
// The text of the box shown when an export cannot be written: a first line in the clerk's
// words saying what to do (another folder or file name; free disk space when the disk is
// full), the system's own message below it for whoever looks into it.

#include <QString>

namespace SaveFailure {

// `kind` is what was exported ("PDF", "Excel", "CSV"); `message` the failure's text.
QString text(const QString& kind, const QString& message);

}
