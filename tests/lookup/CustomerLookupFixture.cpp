/*
 * Builds the customer chain that the lookup tests share and drives one modal use of the lookup
 * dialog over it. openCustomers must run first: it creates the database and CUSTOMER table and
 * wires the SQL dataset, through any source set by feedThrough, into the provider and then the
 * client dataset. runDialog points the data source at that client dataset, queues the caller's
 * interaction and a timeout reject, then runs Execute. releaseDialogs later destroys the dialogs
 * whose deletion was deferred.
 */
#include "CustomerLookupFixture.h"

#include "Field.h"
#include "LookupTestSupport.h"

#include <QTest>
#include <QTimer>

void CustomerLookupFixture::openCustomers(const std::string& file, const std::string& moreColumns)
{
    lookupTestApp();
    const std::string database = env.createDatabase(Engine::Embedded, file);
    connection = env.connect(database, Engine::Embedded);
    connection->execute("CREATE TABLE CUSTOMER (CUST_ID VARCHAR(10) NOT NULL PRIMARY KEY, CUST_NAME VARCHAR(50)"
                            + moreColumns + ")",
                        {});
    SQL_CUST.setSQLConnection(connection.get());
    SQL_CUST.setCommandText("SELECT CUST_ID, CUST_NAME FROM CUSTOMER\r\nORDER BY CUST_ID\r\n");
    // With a source set by feedThrough, the provider reads through it, so that source can slow or
    // fail the rows; otherwise it reads straight from SQL_CUST.
    DSP_CUST.setDataSet(between_ ? between_.get() : static_cast<IProviderSource*>(&SQL_CUST));
    CDS_CUST.setProvider(&DSP_CUST);
    CDS_CUST.addField("CUST_ID", FieldType::String, 10, true, big5("客戶編號"));
    CDS_CUST.addField("CUST_NAME", FieldType::String, 50, false, big5("客戶名稱"));
}

bool CustomerLookupFixture::runDialog(const std::function<void(TFrmgetdata&)>& interact, std::string* chosenId)
{
    DS_CUST.setDataSet(&CDS_CUST);
    TFrmgetdata* dialog = TFrmgetdata::create(nullptr, connection.get());
    dialog->LookupSource = &DS_CUST;
    dialog->LookupTable = "CUSTOMER";
    dialog->LookupDataSet = &CDS_CUST;
    DS_CUST.dataSet()->open();
    QPointer<TFrmgetdata> guard(dialog);
    QTimer::singleShot(0, dialog, [dialog, &interact] {
        // Keys go to the active window, as the window system sends them.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        interact(*dialog);
    });
    bool timedOut = false;
    QTimer::singleShot(dialogLimit, dialog, [dialog, &timedOut] {
        timedOut = true;
        dialog->reject();
    });
    // Execute runs the modal loop, and both timers fire inside it, so interact acts while the
    // dialog is shown.
    const bool chosen = dialog->Execute();
    if (chosenId && chosen)
        *chosenId = DS_CUST.dataSet()->fieldByName("CUST_ID")->asString();
    EXPECT_FALSE(timedOut) << "the interaction did not close the dialog";
    // The QPointer turns null once the dialog's deferred delete is processed.
    last = guard;
    return chosen;
}

void CustomerLookupFixture::releaseDialogs()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
