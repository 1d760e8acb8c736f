#pragma once
// `cust_prod-admin grant USER --password PW`: logged in as an administrator to the
// configuration's database, creates the Firebird user USER when missing and grants it what a
// report run needs, nothing more. Returns the exit status: 0 done, 1 failed (nothing is left
// half done: a user created here is dropped again when a grant fails), 2 a user name that
// cannot be used.

#include "AdminCommandLine.h"

int runGrant(const AdminCommandLine::Arguments& arguments);
