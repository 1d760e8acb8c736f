#pragma once
// `cust_prod-admin grant USER`: logged in as an administrator to the configuration's
// database, creates the Firebird user USER when missing and grants it what a report run needs,
// nothing more. Returns the exit status: 0 done, 1 failed (nothing is left half done: the
// grants made here are revoked again, and a user created here dropped, when one fails), 2 a
// name that cannot be a report user (not plain, PUBLIC, the server's own, a reserved word, a
// role of the database) or no password for a new user.

#include "AdminCommandLine.h"

int runGrant(const AdminCommandLine::Arguments& arguments);
