#pragma once
// The directory the program writes its hand-off files into, and the preview plug-in reads
// them from. An installed program (its directory holds InstalledMarker, which the install
// rules put there) always uses the user's own data directory for the program
// (~/.local/share/cust_prod, as the platform places it), whoever runs it, root included: it
// never writes under its prefix, and each user of one desk has files of their own. Any other
// copy (a build tree, a program kept in a folder of its own) uses the executable's directory
// while this user may write there, else the user's data directory.
//
// The rule depends only on the executable's directory and the user, so the program and the
// plug-in it loads come to the same directory without telling each other.

#include <string>

namespace WorkDir {

// The file that marks the executable's directory as an installed copy.
inline constexpr const char* InstalledMarker = "cust_prod.installed";

// True when the executable's directory holds InstalledMarker.
bool installed();

// The directory, without a trailing slash; it may not exist yet.
std::string path();
// path() + "/" + name.
std::string file(const std::string& name);
// The user's own data directory for the program, used by an installed program and when the
// executable's directory is not writable.
std::string userDirectory();
// Makes sure path() exists and returns it; EInOutError naming the directory when it cannot
// be created.
std::string ensure();

}
