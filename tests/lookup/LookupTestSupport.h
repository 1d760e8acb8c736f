#pragma once
// Shared by the lookup tests: the QApplication, customer lists in memory, and text helpers.

#include "ClientDataSet.h"
#include "Big5.h"
#include "TwwDBGrid.h"

#include <QApplication>
#include <memory>
#include <string>

QApplication& lookupTestApp();

// A customer list in memory (CUST_ID "C001"..., CUST_NAME "Name 1"...), open on the first.
std::unique_ptr<TClientDataSet> memoryCustomers(int rows);

// A grid as the lookup dialog has it: the dialog's font in cells and titles, read-only, no
// lines; no data source yet.
std::unique_ptr<TwwDBGrid> dialogGrid();
