#pragma once
// The main window's customer chain (SQL dataset, provider, client dataset, data source) over a
// fixture CUSTOMER table on the embedded engine, the lookup dialog made on it as the customer
// button makes it, and the message boxes recorded instead of shown.

#include "ClientDataSet.h"
#include "DataSetProvider.h"
#include "DataSource.h"
#include "DbTestSupport.h"
#include "MessageBox.h"
#include "SQLDataSet.h"
#include "TFrmgetdata.h"

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class CustomerLookupFixture : public ::testing::Test {
protected:
    // A database `file` with CUSTOMER (CUST_ID, CUST_NAME and `moreColumns`, each ", NAME TYPE"),
    // and the chain's statement and fields over it.
    void openCustomers(const std::string& file, const std::string& moreColumns = "");

    // The chain's rows come through `source` instead of straight from the SQL dataset; it
    // lives as long as the chain. Before openCustomers.
    template <class Source>
    Source& feedThrough(std::unique_ptr<Source> source)
    {
        Source& kept = *source;
        between_ = std::move(source);
        return kept;
    }

    // One use of the dialog as the customer button makes it; `interact` runs inside the modal
    // loop and must close the dialog. Returns Execute's result; `chosenId` gets the CUST_ID of
    // the row behind the grid, read at once as the caller does; `last` is the dialog while it
    // still exists.
    bool runDialog(const std::function<void(TFrmgetdata&)>& interact, std::string* chosenId = nullptr);

    // The dialogs that asked to go, gone.
    static void releaseDialogs();

    // Never hang a test run on a dialog left open: it is rejected after this.
    std::chrono::milliseconds dialogLimit{20000};

    DbTestEnvironment env;
    std::unique_ptr<TSQLConnection> connection;
    TSQLDataSet SQL_CUST;

private:
    // Between the SQL dataset and the provider, so that it outlives the client dataset's fetch.
    std::unique_ptr<IProviderSource> between_;

protected:
    TDataSetProvider DSP_CUST;
    TClientDataSet CDS_CUST;
    TDataSource DS_CUST;
    QPointer<TFrmgetdata> last;
    QStringList messages;
    MessageBox::ScopedHandler recordMessages{[this](const MessageBox::Request& r) {
        messages << r.text;
        return QMessageBox::Ok;
    }};
};
