#pragma once
// The report run's tests in process: the real main window against a fixture database made
// here (ShopDatabaseTest), with stand-ins for the preview plug-in; the shop they report on,
// and what a run leaves behind. Results are checked against totals computed from the fixture
// rows (ReportFixture), not against the program's statements.

#include "ReportFixture.h"
#include "ReportTableRows.h"
#include "ShopDatabaseTest.h"

#include "Big5.h"
#include "ClientDataSet.h"
#include "Clock.h"
#include "MessageBox.h"
#include "ParameterFile.h"
#include "ReportRun.h"
#include "ReportServerBlocks.h"
#include "SQLQuery.h"
#include "TbsSkinButton.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "Tfrmcust_prod.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline const QString noDataMessage = QStringLiteral("查無符合資料,請重新查詢...");

inline FixtureDocument sale(std::string bill, std::string cust, std::string name, QDate date, std::vector<FixtureLine> lines)
{
    return {false, std::move(bill), std::move(cust), std::move(name), date, std::move(lines)};
}

inline FixtureDocument giveBack(std::string bill, std::string cust, std::string name, QDate date,
                         std::vector<FixtureLine> lines)
{
    return {true, std::move(bill), std::move(cust), std::move(name), date, std::move(lines)};
}

// The shop of the main tests. In the period 2024: A001 buys under two names and returns
// pencils (added to both rows); A002 returns ink it never bought; B001 returns pens twice
// under two spellings of its name, without a sale at that price, and more ink than it
// bought; O'NEIL has a quote in its code. Documents outside the period and a line of an
// unknown product must not count.
inline Fixture shopFixture()
{
    Fixture f;
    f.products = {{"P01", big5("鉛筆")}, {"P02", "Pen"}, {"P03", "Ink"}};
    const QDate d(2024, 3, 1);
    f.documents = {
        sale("S1", "A001", big5("甲公司"), d, {{"P01", 5.0, 10}, {"P02", 2.5, 3}, {"P01", 5.0, 2}, {"P99", 1.0, 1}}),
        sale("S2", "A001", big5("甲公司新"), d.addDays(30), {{"P01", 5.0, 4}}),
        sale("S3", "A002", big5("乙"), d.addDays(60), {{"P02", 2.5, 1}}),
        sale("S4", "B001", big5("丙"), d.addDays(90), {{"P03", 10.0, 2}}),
        sale("S5", "O'NEIL", "O'Neil Ltd", d.addDays(91), {{"P02", 2.5, 6}}),
        sale("S6", "A001", big5("甲公司"), QDate(2023, 12, 31), {{"P01", 5.0, 100}}),
        sale("S7", "B001", big5("丙"), QDate(2025, 1, 1), {{"P03", 10.0, 100}}),
        giveBack("R1", "A001", big5("甲公司"), d.addDays(120), {{"P01", 5.0, 3}}),
        giveBack("R2", "A002", big5("乙"), d.addDays(120), {{"P03", 7.0, 1}}),
        giveBack("R3", "B001", big5("丙"), d.addDays(121), {{"P02", 2.5, 2}, {"P03", 10.0, 5}}),
        giveBack("R4", "B001", big5("丙丙"), d.addDays(122), {{"P02", 2.5, 1}}),
        giveBack("R5", "A002", big5("乙"), QDate(2025, 2, 1), {{"P02", 2.5, 50}}),
    };
    return f;
}

inline bool fileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// Two return rows that differ only in the customer name end in one row; which of the two
// names it carries is the database's order to choose. Compare that row without its name.
inline void blankAmbiguousName(std::vector<ReportRow>& rows)
{
    for (ReportRow& row : rows)
        if (row.custId == "B001" && row.prodId == "P02")
            row.custName = "*";
}

class ReportRunTest : public ShopDatabaseTest {
protected:
    ReportRunTest()
        : ShopDatabaseTest("report.fdb", big5("塔恩維克報表"))
    {
    }

    void SetUp() override
    {
        ShopDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        usePlugin(REPORT_TEST_PREVIEW);
        clock_ = QDateTime(QDate(2025, 1, 10), QTime(14, 30, 5));
        Clock::set(clock_);
        messages_ = std::make_unique<MessageBox::ScopedHandler>([this](const MessageBox::Request& request) {
            shownMessages_.push_back(request.text);
            return QMessageBox::Ok;
        });
    }

    void TearDown() override
    {
        form_.reset();
        messages_.reset();
        Clock::set(std::nullopt);
        ShopDatabaseTest::TearDown();
    }

    void usePlugin(const char* builtPlugin)
    {
        const std::string target = env_->path("libRptPreview.so");
        std::filesystem::remove(target);
        if (builtPlugin)
            std::filesystem::copy_file(builtPlugin, target);
    }

    Tfrmcust_prod& newForm()
    {
        form_.reset();
        form_ = std::make_unique<Tfrmcust_prod>();
        form_->show();
        return *form_;
    }

    // Presses OK with these entries; each run starts a second later than the previous one.
    void runReport(const QString& cust1, const QString& cust2, const QString& from, const QString& to,
                   const QString& minAmount = {})
    {
        if (!form_ || !form_->isVisible())
            newForm();
        clock_ = clock_.addSecs(1);
        Clock::set(clock_);
        shownMessages_.clear();
        form_->CUST1->setText(cust1);
        form_->CUST2->setText(cust2);
        form_->bsSkinDateEdit1->setText(from);
        form_->bsSkinDateEdit2->setText(to);
        form_->bsSkinEdit1->setText(minAmount);
        form_->bsSkinButton1->Click();
    }

    // The report table of the last run: the time of day it started, then the number that
    // makes it unique in the database.
    virtual std::string tableName() const { return form_->reportRun().values().TMPTABLE; }
    std::string timeOfDayPrefix() const { return "TMP_" + clock_.toString("HHmmss").toStdString(); }

    bool tableExists(const std::string& name)
    {
        const DataPacket rows = db_->query(
            "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {DbxParam::fromText(name)});
        return rows.rows.at(0).at(0).asInteger() > 0;
    }

    // What the last run left in the database: its own table, or, in the shared table, rows of
    // its attachment (only that attachment, the window's, sees them).
    bool runLeftSomething()
    {
        const std::string name = tableName();
        if (name != ReportSql::SharedTableName)
            return tableExists(name);
        if (reportTablesLeft() > 0)
            return true;
        TSQLQuery rows;
        rows.setSQLConnection(form_->SQLConnection1);
        rows.sql().add(std::string("SELECT COUNT(*) FROM ") + ReportSql::SharedTableName);
        rows.open();
        const bool any = rows.firstColumnText() != "0";
        rows.close();
        return any;
    }

    int reportTablesLeft()
    {
        const DataPacket rows
            = db_->query("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TMP_'", {});
        return static_cast<int>(rows.rows.at(0).at(0).asInteger());
    }

    std::vector<std::string> previewCalls() const
    {
        std::vector<std::string> lines;
        std::ifstream log(env_->path("showform.log"));
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

    int scratchDatasets() const
    {
        int count = 0;
        for (TComponent* component : form_->components())
            if (dynamic_cast<TClientDataSet*>(component) && component->name().empty())
                ++count;
        return count;
    }

    // The saved result is the shop's report of 2024, every customer.
    void expectWholeYearOfTheShop() const
    {
        std::vector<ReportRow> rows = reportRowsOfFile(env_->path("temp.cds"));
        std::vector<ReportRow> expected
            = expectedReport(shopFixture(), {QDate(2024, 1, 1), QDate(2024, 12, 31), "", "", std::nullopt});
        blankAmbiguousName(rows);
        blankAmbiguousName(expected);
        EXPECT_EQ(describe(rows), describe(expected));
    }

    std::string lastMessage() const
    {
        return shownMessages_.empty() ? std::string() : shownMessages_.back().toStdString();
    }

    std::unique_ptr<Tfrmcust_prod> form_;
    std::unique_ptr<MessageBox::ScopedHandler> messages_;
    std::vector<QString> shownMessages_;
    QDateTime clock_;
};

