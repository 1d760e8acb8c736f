// The lookup dialog against a fixture customer table made with the embedded engine: choosing,
// closing, searching in each mode, reset, titles, keys and the deferred release. Pointer and
// keys reach the dialog through its top-level window, as the window system delivers them.

#include "CustomerLookupFixture.h"
#include "DataSetProvider.h"
#include "DataSource.h"
#include "DbTestSupport.h"
#include "Field.h"
#include "LookupTestSupport.h"
#include "MessageBox.h"
#include "SQLDataSet.h"
#include "TDBSpeedButton.h"
#include "TFrmgetdata.h"
#include "TRadioGroup.h"
#include "TSpeedButton.h"
#include "TextCodec.h"
#include "TwwDBGrid.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window's customer chain over a fixture CUSTOMER table.
class LookupDialog : public CustomerLookupFixture {
protected:
    void SetUp() override
    {
        // Five rows: one name with an apostrophe, one with a percent sign, and C001 with a null
        // name. These drive the quoting, wildcard and empty-search cases below.
        openCustomers("lookup.fdb", ", CONTACT VARCHAR(20), TEL VARCHAR(20), ADDRESS VARCHAR(100)");
        const char* rows[][3] = {
            {"A001", "台北商行", "王"}, {"A002", "O'Brien Trading", "Li"}, {"B001", "台中百貨", "陳"},
            {"B002", "10% Store", "Wu"}, {"C001", nullptr, "Lin"},
        };
        for (auto& row : rows)
            insertCustomer(row[0], row[1], row[2]);
    }

    void insertCustomer(const char* id, const char* name, const char* contact)
    {
        // Makes an SQL literal: null gives an unquoted NULL, otherwise the big5 text with each
        // apostrophe doubled, so O'Brien Trading becomes 'O''Brien Trading'.
        auto quoted = [](const char* s) {
            if (!s)
                return std::string("NULL");
            std::string out = "'";
            for (char c : big5(s)) {
                out += c;
                if (c == '\'')
                    out += '\'';
            }
            return out + "'";
        };
        connection->execute("INSERT INTO CUSTOMER (CUST_ID, CUST_NAME, CONTACT) VALUES (" + quoted(id) + ", " +
                                quoted(name) + ", " + quoted(contact) + ")",
                            {});
    }

    // Adds the check that Execute's return does not destroy the dialog, because its release waits
    // for the message loop.
    bool runDialog(const std::function<void(TFrmgetdata&)>& interact, std::string* chosenId = nullptr)
    {
        const bool chosen = CustomerLookupFixture::runDialog(interact, chosenId);
        EXPECT_TRUE(last) << "the dialog still exists until control is back in the message loop";
        return chosen;
    }

    // The field index follows the combo's items, so 0 is CUST_ID and 1 is CUST_NAME. The search
    // goes through a click on the search button, as a user makes it.
    static void search(TFrmgetdata& d, int field, int mode, const QString& text)
    {
        d.ComboBox1->setCurrentIndex(field);
        d.RadioGroup1->setItemIndex(mode);
        d.Edit1->setText(text);
        WindowInput::click(d.SpeedButton1);
    }
};

// With no search, OK returns the row the caller's data source stands on, which is the first in
// CUST_ID order. The dialog then only asks to be released, and the deferred-delete flush is what
// clears last.
TEST_F(LookupDialog, OkWithoutSearchingReturnsTheFirstCustomerAndTheDialogGoesLater)
{
    QString title;
    int mode = -1;
    QStringList items;
    QString fieldBox = QStringLiteral("unset");
    std::string id;
    const bool chosen = runDialog(
        [&](TFrmgetdata& d) {
            title = d.windowTitle();
            mode = d.RadioGroup1->ItemIndex();
            for (int i = 0; i < d.ComboBox1->count(); ++i)
                items << d.ComboBox1->itemText(i);
            fieldBox = d.ComboBox1->currentText();
            WindowInput::click(d.BTCMDOK);
        },
        &id);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(id, "A001");
    EXPECT_EQ(title, QStringLiteral("資料查詢擷取"));
    EXPECT_EQ(mode, 0) << "the match mode shows 完全 on opening";
    EXPECT_EQ(items, QStringList({QStringLiteral("客戶編號"), QStringLiteral("客戶名稱")}));
    EXPECT_EQ(fieldBox, QString()) << "no field pre-selected";
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->releaseRequested());
    releaseDialogs();
    EXPECT_FALSE(last);
}

// The first OK makes chosen() true, so each later way of closing must also reset it, not only
// return false.
TEST_F(LookupDialog, EscCancelAndTheCloseBoxReturnFalseAfterAnEarlierOk)
{
    ASSERT_TRUE(runDialog([](TFrmgetdata& d) { WindowInput::click(d.BTCMDOK); }));
    const std::vector<std::pair<const char*, std::function<void(TFrmgetdata&)>>> ways = {
        {"Esc in the field list",
         [](TFrmgetdata& d) {
             d.ComboBox1->setFocus();
             WindowInput::keyClick(Qt::Key_Escape);
         }},
        {"Cancel", [](TFrmgetdata& d) { WindowInput::click(d.BDCMDNOT); }},
        {"close box", [](TFrmgetdata& d) { d.close(); }},
        {"Alt+C", [](TFrmgetdata& d) {
             d.Edit1->setFocus();
             WindowInput::keyClick(Qt::Key_C, Qt::AltModifier);
         }},
    };
    for (const auto& [name, close] : ways) {
        EXPECT_FALSE(runDialog(close)) << name;
        EXPECT_FALSE(TFrmgetdata::chosen()) << name;
    }
    // Esc anywhere else does not close the dialog.
    bool stillOpen = false;
    // Cancel is clicked after the check so that this run still ends without waiting for
    // dialogLimit.
    runDialog([&](TFrmgetdata& d) {
        d.Edit1->setFocus();
        WindowInput::keyClick(Qt::Key_Escape);
        stillOpen = d.isVisible();
        WindowInput::click(d.BDCMDNOT);
    });
    EXPECT_TRUE(stillOpen);
}

TEST_F(LookupDialog, EmptySearchTextInEachMode)
{
    struct Case {
        int mode;
        const char* comparison;
        int rows;  // 0: nothing found
    };
    // C001 has no name: only exact-empty and null rows stay out.
    const Case cases[] = {{0, "like ''", 0}, {1, "like '%'", 4}, {2, "like '%%'", 4}};
    for (const Case& c : cases) {
        messages.clear();
        std::vector<std::string> statement;
        int rows = -1;
        runDialog([&](TFrmgetdata& d) {
            search(d, 1, c.mode, QString());
            statement = d.statementLines();
            // Counts 0 unless the grid is showing the dialog's query result.
            rows = d.DBGrid1->DataSource()->dataSet() == d.CDS_Query ? d.CDS_Query->recordCount() : 0;
            WindowInput::click(d.BDCMDNOT);
        });
        // The statement is kept as lines, and the fifth carries the comparison. With empty text,
        // mode 0 compares with '' alone.
        EXPECT_EQ(statement, (std::vector<std::string>{"select CUST_ID, CUST_NAME from ", "CUSTOMER ", "where ", "CUST_NAME",
                                                       c.comparison, ""}));
        EXPECT_EQ(rows, c.rows) << c.comparison;
        // The not-found message is recorded only for the case that finds no rows.
        EXPECT_EQ(messages, c.rows ? QStringList() : QStringList{QStringLiteral("找不到該條件資料!")});
    }
}

// Each text reaches the database with its apostrophe doubled while % and _ act as LIKE wildcards.
// In the third case, A00_ matches both A001 and A002.
TEST_F(LookupDialog, QuotesAreSearchedForAndWildcardsStayWildcards)
{
    struct Case {
        int field, mode;
        QString text;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {1, 2, QStringLiteral("O'Brien"), {"A002"}},
        {1, 0, QStringLiteral("O'Brien Trading"), {"A002"}},
        {0, 0, QStringLiteral("A00_"), {"A001", "A002"}},       // "_" matches one character
        {1, 1, QStringLiteral("台%"), {"A001", "B001"}},         // Big5 prefix with "%"
        {1, 2, QStringLiteral("10%"), {"B002"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        runDialog([&](TFrmgetdata& d) {
            search(d, c.field, c.mode, c.text);
            TDataSet* shown = d.DBGrid1->DataSource()->dataSet();
            if (shown == d.CDS_Query)
                for (shown->first(); !shown->eof(); shown->next())
                    ids.push_back(shown->fieldByName("CUST_ID")->asString());
            WindowInput::click(d.BDCMDNOT);
        });
        // Sorted so the check does not depend on the order of the result.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << c.text.toStdString();
    }
    // No case may record a message, so none of these texts made a failing statement or an empty
    // result.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// There is text but no field in the combo, so the search is refused with a message before any
// statement is built.
TEST_F(LookupDialog, SearchWithoutAFieldAsksForOne)
{
    std::vector<std::string> statement;
    runDialog([&](TFrmgetdata& d) {
        d.Edit1->setText(QStringLiteral("A"));
        WindowInput::click(d.SpeedButton1);
        statement = d.statementLines();
        WindowInput::click(d.BDCMDNOT);
    });
    EXPECT_EQ(messages, QStringList{QStringLiteral("請選擇查詢條件!")});
    EXPECT_TRUE(statement.empty());
}

// Mode 1 with A finds A001 and A002. The exact ZZZ then finds nothing, so the grid counts 0 and
// the not-found message is recorded. Reset shows the caller's five-row list again and clears the
// text.
TEST_F(LookupDialog, AFailedSearchAfterASuccessfulOneEmptiesTheGridAndResetBringsTheListBack)
{
    int afterFirst = 0, afterSecond = -1, afterReset = 0;
    QString textAfterReset = QStringLiteral("unset");
    bool resetShowsCaller = false;
    runDialog([&](TFrmgetdata& d) {
        search(d, 0, 1, QStringLiteral("A"));
        afterFirst = d.DBGrid1->DataSource()->dataSet()->recordCount();
        search(d, 0, 0, QStringLiteral("ZZZ"));
        afterSecond = d.DBGrid1->DataSource()->dataSet()->recordCount();
        WindowInput::click(d.SpeedButton2);
        resetShowsCaller = d.DBGrid1->DataSource()->dataSet() == d.LookupDataSet;
        afterReset = d.DBGrid1->DataSource()->dataSet()->recordCount();
        textAfterReset = d.Edit1->text();
        WindowInput::click(d.BDCMDNOT);
    });
    EXPECT_EQ(afterFirst, 2);
    EXPECT_EQ(afterSecond, 0);
    EXPECT_EQ(messages, QStringList{QStringLiteral("找不到該條件資料!")});
    EXPECT_TRUE(resetShowsCaller);
    EXPECT_EQ(afterReset, 5);
    EXPECT_EQ(textAfterReset, QString());
}

TEST_F(LookupDialog, TitlesAfterASearchAndTheChosenRowOfTheResult)
{
    std::vector<std::string> titles;
    std::string id;
    const bool chosen = runDialog(
        [&](TFrmgetdata& d) {
            // CUST_ID in mode 2 with B finds B001 and B002. Down from the first row and then Enter
            // picks B002.
            search(d, 0, 2, QStringLiteral("B"));
            for (int i = 0; i < d.DBGrid1->FieldCount(); ++i)
                titles.push_back(d.DBGrid1->ColumnByIndex(i).DisplayLabel());
            d.DBGrid1->setFocus();
            WindowInput::keyClick(Qt::Key_Down);
            WindowInput::keyClick(Qt::Key_Return);  // Enter in the grid chooses
        },
        &id);
    // Only the list's columns, with its titles: the table's other columns (contacts, telephones,
    // addresses) are neither fetched nor shown.
    EXPECT_EQ(titles, (std::vector<std::string>{big5("客戶編號"), big5("客戶名稱")}));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(id, "B002") << "read from the search result before it goes";
    // The id had to be read before this point, because the data source was left on the dialog's
    // result and the release takes it away.
    releaseDialogs();
    EXPECT_EQ(DS_CUST.dataSet(), nullptr) << "the result went with the dialog";
}

// Enter in the text box searches only when there is text. Empty, it builds no statement; with C001
// in mode 0, the comparison line is like 'C001'.
TEST_F(LookupDialog, EnterAndLeavingTheMatchModeSearchOnlyWithText)
{
    std::vector<std::string> afterEmptyEnter, afterEnter;
    runDialog([&](TFrmgetdata& d) {
        d.ComboBox1->setCurrentIndex(0);
        d.Edit1->setFocus();
        WindowInput::keyClick(Qt::Key_Return);
        afterEmptyEnter = d.statementLines();
        d.Edit1->setText(QStringLiteral("C001"));
        WindowInput::keyClick(Qt::Key_Return);
        afterEnter = d.statementLines();
        WindowInput::click(d.BDCMDNOT);
    });
    EXPECT_TRUE(afterEmptyEnter.empty());
    // The same six lines as in the empty-search statement, with the comparison at index 4.
    ASSERT_EQ(afterEnter.size(), 6u);
    EXPECT_EQ(afterEnter[4], "like 'C001'");
}

TEST_F(LookupDialog, NavigationButtonsMoveAndADoubleClickPicksTheRow)
{
    std::vector<bool> atOpening;
    bool openAfterDoubleClick = true;
    int recNo = 0;
    std::string id;
    const bool chosen = runDialog(
        [&](TFrmgetdata& d) {
            // At opening the list is on its first record, which is why First and Prior are
            // expected off.
            for (TDBSpeedButton* b : {d.dbSBtnFirst, d.dbSBtnPrior, d.dbSBtnNext, d.dbSBtnLast})
                atOpening.push_back(b->isEnabled());
            // Last then Prior leaves the list off the third row, so the double click has to move
            // it there.
            WindowInput::click(d.dbSBtnLast);
            WindowInput::click(d.dbSBtnPrior);
            TwwDBGrid* grid = d.DBGrid1;
            // A point in the third data row: past the indicator column, then down past the title
            // row and two data rows, 3 pixels in.
            const QPoint row3(grid->indicatorWidth() + 5, grid->titleRowHeight() + 2 * grid->dataRowHeight() + 3);
            WindowInput::doubleClick(grid->viewport(), row3);
            openAfterDoubleClick = d.isVisible();
            // Read before the modal loop returns. A recNo of 3 is the third row, the one that was
            // double-clicked.
            recNo = d.LookupDataSet->recNo();
        },
        &id);
    EXPECT_EQ(atOpening, std::vector<bool>({false, false, true, true})) << "First and Prior off at the first record";
    // The double click moved to the third row and picked it, as Enter in the grid does.
    EXPECT_FALSE(openAfterDoubleClick);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(recNo, 3);
    EXPECT_FALSE(id.empty());
}

TEST_F(LookupDialog, ACustomerAddedAfterTheFirstUseDoesNotAppear)
{
    int first = 0, second = 0;
    runDialog([&](TFrmgetdata& d) {
        // Both counts read the caller's client dataset. It stays open after the first use, so the
        // row inserted between the uses is not fetched.
        first = d.LookupDataSet->recordCount();
        WindowInput::click(d.BDCMDNOT);
    });
    insertCustomer("D001", "新客戶", "Ho");
    runDialog([&](TFrmgetdata& d) {
        second = d.LookupDataSet->recordCount();
        WindowInput::click(d.BDCMDNOT);
    });
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 5) << "the list is fetched once, at the first use";
}

TEST_F(LookupDialog, AStatementThatFailsIsReportedAndTheDialogStaysOpen)
{
    bool open = false;
    bool queryActive = true;
    runDialog([&](TFrmgetdata& d) {
        // The combo takes typed text. A name that is no column makes the database reject the
        // statement; its text is recorded, and CDS_Query stays closed.
        d.ComboBox1->setEditText(QStringLiteral("NOSUCHFIELD"));  // typed, never a field name
        d.Edit1->setText(QStringLiteral("x"));
        WindowInput::click(d.SpeedButton1);
        open = d.isVisible();
        queryActive = d.CDS_Query->active();
        WindowInput::click(d.BDCMDNOT);
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(queryActive);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages[0].isEmpty()) << "the server's message";
}

}
