#pragma once
// `cust_prod-admin sweep [--dry-run]`: drops the report tables of runs that have ended and
// lists them (SweepRules), never a table of a run in progress, never another table. Telling a
// run in progress needs a login that sees every attachment to the database: an ordinary user
// sees only its own, so each other desk's live run would look ended. The sweep refuses such a
// login. Returns the exit status: 0 done (also when there was nothing to do), 1 refused or a
// table could not be dropped.

#include "AdminCommandLine.h"

int runSweep(const AdminCommandLine::Arguments& arguments);
