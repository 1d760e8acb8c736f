// The lookup dialog over a customer list that is still arriving: the dialog shows with the
// first rows, the grid, count and buttons follow the rest, and a pick, a search, the last
// record and closing each behave while the list is incomplete. The list comes from a fixture
// table on the embedded engine through a source that holds each row after the first batch a
// little, as a far link does, so that it is reliably still fetching while the test acts.

#include "BackgroundFetch.h"
#include "CustomerLookupFixture.h"
#include "DataSetProvider.h"
#include "DataSource.h"
#include "DbTestSupport.h"
#include "Exception.h"
#include "Field.h"
#include "LookupTestSupport.h"
#include "MessageBox.h"
#include "SQLDataSet.h"
#include "TDBSpeedButton.h"
#include "TFrmgetdata.h"
#include "TRadioGroup.h"
#include "TSpeedButton.h"
#include "TwwDBGrid.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The SQL dataset's rows, each after the first `fastRows` held for `holdMicroseconds`; with
// `failAfter` set, the fetch fails there as a connection that went would.
class SlowLinkSource : public IProviderSource {
public:
    explicit SlowLinkSource(TSQLDataSet& inner) : inner_(inner) {}
    // Whole-packet fetches go straight to the inner dataset, without holds or failure.
    DataPacket providerFetch(const std::string& commandText) override { return inner_.providerFetch(commandText); }
    // Wraps the inner streamer and counts rows from 1. Past failAfter, when that is positive, it
    // throws before the row is handed on; past fastRows it sleeps holdMicroseconds first. With
    // failAfter 500, rows 1 to 500 arrive and row 501 throws.
    RowStreamer providerStreamer(const std::string& commandText) override
    {
        RowStreamer real = inner_.providerStreamer(commandText);
        return [this, real](const std::function<void(const std::vector<FieldDesc>&)>& begin,
                            const std::function<void(DataRow&)>& row) {
            int count = 0;
            real(begin, [&](DataRow& r) {
                ++count;
                if (failAfter > 0 && count > failAfter)
                    throw EDatabaseError("Error reading data from the connection.");
                if (count > fastRows && holdMicroseconds > 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(holdMicroseconds.load()));
                row(r);
            });
        };
    }

    // Each value is read for every row, so a test can change it while a fetch runs. By default
    // only rows past the client dataset's first batch are held, 2 ms each.
    std::atomic<int> fastRows{static_cast<int>(TClientDataSet::kFirstRows)};
    std::atomic<int> holdMicroseconds{2000};
    std::atomic<int> failAfter{0};

private:
    TSQLDataSet& inner_;
};

class LookupFetchBehind : public CustomerLookupFixture {
protected:
    // feedThrough has to come before openCustomers, so it runs here, ahead of SetUp. The longer
    // limit leaves room for tests that wait for the whole list.
    LookupFetchBehind() : slowLink(feedThrough(std::make_unique<SlowLinkSource>(SQL_CUST))) { dialogLimit = 30000ms; }

    void SetUp() override
    {
        openCustomers("behind.fdb");
        // With fetch-behind, the client dataset opens with its first rows and fetches the rest
        // while the dialog runs.
        CDS_CUST.setFetchBehind(true);
    }

    // Every test must end with no fetch running, so each way of closing has to stop or finish it.
    void TearDown() override
    {
        EXPECT_FALSE(CDS_CUST.fetching()) << "a fetch left running after the dialog";
        EXPECT_EQ(BackgroundFetch::runningCount(), 0u) << "a fetch thread left running";
    }

    // Zero-padded to six digits, so ORDER BY CUST_ID gives numeric order; id(3) is C000003.
    static std::string id(int n)
    {
        char text[16];
        std::snprintf(text, sizeof text, "C%06d", n);
        return text;
    }

    // Inserts rows 1 to rows inside one bulk transaction, committed by endBulk(true). The prepared
    // statement goes out of scope before the commit.
    void addCustomers(int rows)
    {
        IDbxConnection& db = connection->driverConnection();
        std::string error;
        ASSERT_TRUE(db.beginBulk(error)) << error;
        {
            auto insert = connection->prepare("INSERT INTO CUSTOMER VALUES (?, ?)");
            for (int i = 1; i <= rows; ++i)
                ASSERT_TRUE(insert->execute({DbxParam::fromText(id(i)), DbxParam::fromText("Name " + std::to_string(i))},
                                            nullptr, error))
                    << error;
        }
        ASSERT_TRUE(db.endBulk(true, error)) << error;
    }

    bool runDialog(const std::function<void(TFrmgetdata&)>& interact, std::string* chosenId = nullptr)
    {
        const bool chosen = CustomerLookupFixture::runDialog(interact, chosenId);
        // Each dialog is released at once, so it is gone before the next use and before TearDown's
        // checks.
        releaseDialogs();
        return chosen;
    }

    static QPoint rowPoint(TwwDBGrid* grid, int row)
    {
        // Row counts from 0 here, so row 2 is the third data row.
        return {grid->indicatorWidth() + 5, grid->titleRowHeight() + row * grid->dataRowHeight() + 3};
    }

    static constexpr int kRows = 3000;
    SlowLinkSource& slowLink;
};

TEST_F(LookupFetchBehind, ShowsWithTheFirstRowsAndTheGridCountAndButtonsFollowTheRest)
{
    addCustomers(kRows);
    int atShow = -1, later = -1, scrollAtShow = -1, scrollLater = -1;
    bool fetchingAtShow = false, nextEnabledAtLast = false;
    runDialog([&](TFrmgetdata& d) {
        QScrollBar* bar = d.DBGrid1->verticalScrollBar();
        atShow = CDS_CUST.recordCount();
        scrollAtShow = bar->maximum();
        fetchingAtShow = CDS_CUST.fetching();
        // Past the rows there were: the end of what arrived is not the end of the list.
        CDS_CUST.setRecNo(atShow);
        CDS_CUST.next();
        // QTRY processes events while it polls, so the fetch and the grid keep running until 100
        // more rows have come.
        QTRY_VERIFY_WITH_TIMEOUT(CDS_CUST.recordCount() > atShow + 100, 10000);
        QTRY_VERIFY(d.dbSBtnNext->isEnabled());
        nextEnabledAtLast = d.dbSBtnNext->isEnabled();
        later = CDS_CUST.recordCount();
        scrollLater = bar->maximum();
        WindowInput::click(d.BDCMDNOT);
    });
    EXPECT_TRUE(fetchingAtShow);
    EXPECT_GE(atShow, static_cast<int>(TClientDataSet::kFirstRows));
    EXPECT_LT(atShow, kRows / 2) << "the dialog waited for the list";
    EXPECT_GT(later, atShow);
    EXPECT_GT(scrollLater, scrollAtShow) << "the scroll bar follows the count";
    EXPECT_TRUE(nextEnabledAtLast);
    // Cancelled with rows still to come, so the fetch was stopped rather than finished.
    EXPECT_TRUE(CDS_CUST.fetchStopped()) << "closed before the list was all there";
    EXPECT_LT(CDS_CUST.recordCount(), kRows);
}

TEST_F(LookupFetchBehind, APickFromTheFirstRowsWhileFetching)
{
    addCustomers(kRows);
    bool fetching = false;
    std::string chosen;
    ASSERT_TRUE(runDialog(
        [&](TFrmgetdata& d) {
            fetching = CDS_CUST.fetching();
            // Row 2 is the third, so OK while the fetch is running picks C000003.
            WindowInput::click(d.DBGrid1->viewport(), rowPoint(d.DBGrid1, 2));
            WindowInput::click(d.BTCMDOK);
        },
        &chosen));
    EXPECT_TRUE(fetching);
    EXPECT_EQ(chosen, id(3));
}

TEST_F(LookupFetchBehind, ASearchWhileFetchingRunsAtOnceAndTheResetFetchesTheWholeListAgain)
{
    addCustomers(kRows);
    int found = -1, afterReset = -1;
    bool stoppedBySearch = false, fetchingAfterReset = false;
    size_t threadsAfterSearch = 1;
    std::string foundId;
    // The search runs its own statement at once and stops the list's fetch, and it finds C002999,
    // which the list had not reached. Reset starts the whole list again, and dropping the hold
    // lets it reach all 3000.
    runDialog([&](TFrmgetdata& d) {
        d.ComboBox1->setCurrentIndex(0);
        d.RadioGroup1->setItemIndex(0);
        d.Edit1->setText(QString::fromStdString(id(kRows - 1)));
        WindowInput::click(d.SpeedButton1);
        // The search result shows through LookupSource, the caller's data source.
        TDataSet* shown = d.LookupSource->dataSet();
        found = shown->recordCount();
        foundId = shown->fieldByName("CUST_ID")->asString();
        threadsAfterSearch = BackgroundFetch::runningCount();
        stoppedBySearch = CDS_CUST.fetchStopped();
        WindowInput::click(d.SpeedButton2);
        fetchingAfterReset = CDS_CUST.fetching();
        slowLink.holdMicroseconds = 0;
        QTRY_VERIFY_WITH_TIMEOUT(!CDS_CUST.fetching(), 20000);
        afterReset = CDS_CUST.recordCount();
        WindowInput::click(d.BDCMDNOT);
    });
    EXPECT_EQ(found, 1);
    EXPECT_EQ(foundId, id(kRows - 1)) << "a row the list had not reached yet";
    EXPECT_EQ(threadsAfterSearch, 0u) << "the search stopped the list's fetch";
    EXPECT_TRUE(stoppedBySearch);
    EXPECT_TRUE(fetchingAfterReset);
    EXPECT_EQ(afterReset, kRows);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(", ").toStdString();
}

TEST_F(LookupFetchBehind, LastWaitsForTheEndOfTheList)
{
    addCustomers(kRows);
    // Last must wait for every row, and 200-microsecond holds keep that wait short.
    slowLink.holdMicroseconds = 200;
    std::string chosen;
    ASSERT_TRUE(runDialog(
        [&](TFrmgetdata& d) {
            WindowInput::click(d.dbSBtnLast);
            WindowInput::click(d.BTCMDOK);
        },
        &chosen));
    EXPECT_EQ(chosen, id(kRows));
    EXPECT_EQ(CDS_CUST.recordCount(), kRows);
    EXPECT_FALSE(CDS_CUST.fetchStopped());
}

TEST_F(LookupFetchBehind, ClosedWhileFetchingThenRunAgainFetchesTheListAgain)
{
    addCustomers(kRows);
    const std::vector<std::pair<const char*, std::function<void(TFrmgetdata&)>>> closings = {
        {"Escape in the field list", [](TFrmgetdata&) { WindowInput::keyClick(Qt::Key_Escape); }},
        {"Cancel", [](TFrmgetdata& d) { WindowInput::click(d.BDCMDNOT); }},
        {"the close box", [](TFrmgetdata& d) { d.windowHandle()->close(); }},
        {"OK", [](TFrmgetdata& d) { WindowInput::click(d.BTCMDOK); }},
    };
    for (const auto& [how, close] : closings) {
        SCOPED_TRACE(how);
        // Restored on each pass so that a fetch is still running when the closing acts.
        slowLink.holdMicroseconds = 2000;
        bool fetching = false;
        runDialog([&](TFrmgetdata& d) {
            fetching = CDS_CUST.fetching();
            close(d);
        });
        EXPECT_TRUE(fetching);
        EXPECT_FALSE(CDS_CUST.fetching());
        EXPECT_TRUE(CDS_CUST.fetchStopped());
    }
    // The statement went with the fetch: the table can be altered on the same connection.
    EXPECT_NO_THROW(connection->execute("ALTER TABLE CUSTOMER ADD NOTE VARCHAR(10)", {}));

    // Without holds, the fresh run fetches all rows; Last then picks the final id.
    slowLink.holdMicroseconds = 0;
    int count = 0;
    std::string chosen;
    ASSERT_TRUE(runDialog(
        [&](TFrmgetdata& d) {
            QTRY_VERIFY_WITH_TIMEOUT(!CDS_CUST.fetching(), 20000);
            count = CDS_CUST.recordCount();
            WindowInput::click(d.dbSBtnLast);
            WindowInput::click(d.BTCMDOK);
        },
        &chosen));
    EXPECT_EQ(count, kRows);
    EXPECT_EQ(chosen, id(kRows));
    EXPECT_FALSE(CDS_CUST.fetchStopped());
    EXPECT_NO_THROW(connection->execute("DROP TABLE CUSTOMER", {}));
}

TEST_F(LookupFetchBehind, NoRowsAndExactlyTheFirstBatch)
{
    // With no rows or exactly one first batch, the fetch ends with that batch and nothing is
    // stopped. After Last, a full batch has First and Prior on and Next and Last off, while an
    // empty list has all four off.
    for (int rows : {0, static_cast<int>(TClientDataSet::kFirstRows)}) {
        SCOPED_TRACE(rows);
        connection->execute("DELETE FROM CUSTOMER", {});
        addCustomers(rows);
        // Closed so that the next dialog fetches the new rows instead of keeping the previous
        // list.
        CDS_CUST.close();
        std::vector<bool> buttons;
        int count = -1;
        std::string chosen;
        const bool picked = runDialog(
            [&](TFrmgetdata& d) {
                QTRY_VERIFY(!CDS_CUST.fetching());
                count = CDS_CUST.recordCount();
                WindowInput::click(d.dbSBtnLast);
                for (TDBSpeedButton* b : {d.dbSBtnFirst, d.dbSBtnPrior, d.dbSBtnNext, d.dbSBtnLast})
                    buttons.push_back(b->isEnabled());
                WindowInput::click(rows ? d.BTCMDOK : d.BDCMDNOT);
            },
            &chosen);
        EXPECT_EQ(count, rows);
        EXPECT_FALSE(CDS_CUST.fetchStopped());
        if (rows == 0) {
            EXPECT_FALSE(picked);
            EXPECT_EQ(buttons, std::vector<bool>({false, false, false, false}));
        } else {
            EXPECT_EQ(chosen, id(rows));
            EXPECT_EQ(buttons, std::vector<bool>({true, true, false, false}));
        }
    }
}

TEST_F(LookupFetchBehind, TheRestFailingToArriveIsToldAndTheFirstRowsStay)
{
    addCustomers(kRows);
    // Row 501 throws, so the first 500 rows stay, the fetch counts as stopped, and the error text
    // is recorded once.
    slowLink.failAfter = 500;
    int count = -1;
    runDialog([&](TFrmgetdata& d) {
        QTRY_VERIFY_WITH_TIMEOUT(!CDS_CUST.fetching(), 10000);
        count = CDS_CUST.recordCount();
        WindowInput::click(d.BDCMDNOT);
    });
    EXPECT_EQ(count, 500);
    EXPECT_TRUE(CDS_CUST.fetchStopped());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Error reading data from the connection."))) << messages[0].toStdString();
}

}
