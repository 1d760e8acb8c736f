#pragma once
// The window system's requests to close a window (the close box, Alt+F4 through the window
// manager, a logout) that come while a run of database calls is going on: recorded, and acted
// on once the program is back at its top.
//
// A run is going on from the first wait for a database call (StatementWorker) until the
// program is back at its top: no call waited for, no event loop of its own running, no modal
// window open. Until then a close request cannot be handled in place: during a wait it would
// end the window under the statement, and inside the modal loop of a message box or the
// preview the window system's close of the window behind is dropped (that window is blocked),
// so the request was lost; had it been delivered there, the window (deleted on close) and its
// run would have been destroyed under the run. So it is kept, and at the top the window gets
// its close event, as if the request came then.
//
// On the X platform the requests come as client messages (WM_DELETE_WINDOW), which Qt counts
// as user input: held back during the waits and let through in the next modal loop, where a
// native event filter takes those for a blocked window. Elsewhere, a close event that reaches
// a window during a wait is taken by an event filter.

namespace HeldCloseRequests {

// A wait for a database call begins and ends on the user-interface thread; waits may nest.
void waitBegins();
void waitEnds();

// True from the first wait until the program is back at its top, where the requests kept are
// acted on.
bool runGoingOn();

}
