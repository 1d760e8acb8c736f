#pragma once
// The program's course once Qt is up: create the main window (and the hidden lookup dialog),
// show it, run the message loop until the main window closes (or the system asks the program
// to end: SIGTERM, SIGINT, SIGHUP). Returns the exit code: 0 after
// a normal end, 1 when the main window could not be created (reported as "Application Error";
// the window is then never shown).

int runProgram();

// What a termination signal does (SIGTERM, SIGINT, SIGHUP): a report run in progress is
// cancelled and the program ends once its table is dropped (RunInput, the same way as a close
// during the run); otherwise every event loop ends, that of an open message box too. Before
// the main loop runs (`mainLoopRunning` false), the only loop is that of the box of a failed
// start, which ends.
void endOnTerminationRequest(bool mainLoopRunning);
