#pragma once
// Putting a finished export in its place. An export is written beside its target under
// another name and moved over the target only when complete, so that a failure leaves
// neither a partial file nor a damaged earlier one.

#include <QString>

namespace ExportFile {

// Moves the finished file `written` over `target` (same directory), with the permissions the
// target had, or for a new file those of any new file (0666 less the umask). Fails with
// EFCreateError "Cannot create file "TARGET". REASON".
void moveOver(const QString& written, const QString& target);

}
