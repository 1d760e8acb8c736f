#pragma once
// `cust_prod-admin check`: connects as the program does and checks, one line each, what a
// report needs. Returns the exit status: 0 when every check passed, 1 otherwise.

int runCheck();
