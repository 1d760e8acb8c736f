#pragma once
// Shared by the lookup tests: the QApplication, customer lists in memory, and text helpers.

#include "ClientDataSet.h"
#include "Big5.h"

#include <QApplication>
#include <memory>
#include <string>

QApplication& lookupTestApp();

// A customer list in memory (CUST_ID "C001"..., CUST_NAME "Name 1"...), open on the first.
std::unique_ptr<TClientDataSet> memoryCustomers(int rows);
