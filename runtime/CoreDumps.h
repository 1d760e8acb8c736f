#pragma once
// A process that holds the database password keeps it out of core dumps: a dump of the
// program held the connection's password several times over (in its parameters, the client
// library's attachment block and freed buffers). Turning dumps off also keeps other processes
// of the same user from attaching a debugger to read the memory.

namespace CoreDumps {

// Sets the core file size limit to 0 (soft and hard, so nothing the process runs raises it
// again) and marks the process not dumpable. Called first thing in main(), before any
// configuration or password is read; failures are ignored (the limit is then what it was).
void disable();

}
