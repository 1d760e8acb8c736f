#pragma once
// Qt's own threads, waited for at the very end of the window program.
//
// Qt ends some of its threads only as the process goes down: the D-Bus connection's thread
// (the X platform plug-in talks to the session bus for accessibility and the desktop's
// settings) from an exit-time handler of Qt's D-Bus module, the thread pool's and the X event
// reader's when the application object goes. Each time it waits until the thread has done
// its work, not until the thread has left the process. Qt Core's own exit-time handler, which
// runs after them, then deletes the key under which each thread keeps its thread data: a
// thread still on its way out at that moment never frees its data. The process is ending, so
// nothing is lost, but LeakSanitizer (the sanitizer build) reports the block now and then.
//
// awaitAtExit() registers an exit-time handler that runs between the two, after the D-Bus
// module's and before Qt Core's, and waits until none of Qt's threads is left, at most a
// second. Call it in main before the application object is made (the D-Bus module registers
// its handler later, so that it runs before this one). Threads other than Qt's (the program's
// own, which their owners join; the database client library's idle thread, which stays to
// the end) are not waited for.

namespace QtThreadsAtExit {

void awaitAtExit();

}
