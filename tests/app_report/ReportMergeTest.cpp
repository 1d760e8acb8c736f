// The return merge and the minimum amount, each one request that the server does as a unit,
// against the row-by-row rules they replace. Those rules are kept here as the reference: the
// return totals read whole, then for each row a look-up and an insert or an update, and for
// each customer under the minimum a delete, every statement on its own through query objects
// with its values as parameters, as the run used to send them. Both build a report table from
// the same database and criteria, and the two tables must hold the same rows: the same bytes
// in every text, the same double in every number, each row as often. Where the rules stop with
// an error, the run must stop with the same message and leave the table as it was before the
// step that failed.

#include "DbTestSupport.h"
#include "Exception.h"
#include "ReportDataModule.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportRunObserver.h"
#include "MinimumAmount.h"
#include "ReportRules.h"
#include "ReportStatements.h"
#include "ReportTableRows.h"
#include "SQLQuery.h"
#include "SqlLiteral.h"
#include "TextCodec.h"
#include "Big5.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

namespace {

// ---- The reference: the row-by-row rules, with the statements as they were sent. ----

void setLines(TSQLQuery& query, const StatementLines& lines)
{
    query.close();
    query.sql().clear();
    for (const std::string& line : lines)
        query.sql().add(line);
}

std::string quoted(const std::string& value)
{
    return "'" + sqlLiteral(value) + "'";
}

StatementLines returnTotalsRowByRow(const ReportValues& v)
{
    StatementLines lines{
        "SELECT A.CUST_ID,A.CUST_NAME,B.PD_ITEMID,C.PD_ITEMNAME,B.U_PRICE,SUM(B.V_QTY * -1) AS QTY ",
        "FROM SALBK_MASTER A,SALBK_SUB B,PROD_ITEM C ",
        " WHERE A.MASTERBILLID = B.MASTERBILLID ",
        " AND B.PD_ITEMID = C.PD_ITEMID ",
        " AND A.ACC_DATE BETWEEN '" + v.DATEFROM + "' AND '" + v.DATETO + "' ",
    };
    if (!ReportRules::isBlank(v.CUSTFROM))
        lines.push_back(" AND A.CUST_ID BETWEEN " + quoted(v.CUSTFROM) + " AND " + quoted(v.CUSTTO) + " ");
    lines.push_back(" GROUP BY 1,2,3,4,5 ");
    lines.push_back(" ORDER BY 1,3 ");
    return lines;
}

void mergeRowByRow(TSQLConnection& db, const ReportValues& v)
{
    TSQLQuery returns, lookUp, change;
    for (TSQLQuery* query : {&returns, &lookUp, &change})
        query->setSQLConnection(&db);
    setLines(returns, returnTotalsRowByRow(v));
    returns.open();
    while (!returns.eof()) {
        setLines(lookUp, {"SELECT * FROM " + v.TMPTABLE + " ", "WHERE CUST_ID = :CUST_ID", "AND PROD_ID = :PROD_ID",
                          "AND U_PRICE = :U_PRICE"});
        lookUp.paramByName("CUST_ID").setAsString(returns.fieldValue("CUST_ID").asString());
        lookUp.paramByName("PROD_ID").setAsString(returns.fieldValue("PD_ITEMID").asString());
        lookUp.paramByName("U_PRICE").setAsFloat(returns.fieldValue("U_PRICE").asDouble());
        lookUp.open();
        if (lookUp.isEmpty()) {
            setLines(change, {"INSERT INTO " + v.TMPTABLE + " ( ", "CUST_ID,CUST_NAME,PROD_ID,PROD_NAME,U_PRICE,QTY) ",
                              " VALUES ", " (:CUST_ID,:CUST_NAME,:PROD_ID,:PROD_NAME,:U_PRICE,:QTY) "});
            change.paramByName("CUST_ID").setAsString(returns.fieldValue("CUST_ID").asString());
            change.paramByName("CUST_NAME").setAsString(returns.fieldValue("CUST_NAME").asString());
            change.paramByName("PROD_ID").setAsString(returns.fieldValue("PD_ITEMID").asString());
            change.paramByName("PROD_NAME").setAsString(returns.fieldValue("PD_ITEMNAME").asString());
            change.paramByName("U_PRICE").setAsFloat(returns.fieldValue("U_PRICE").asDouble());
            change.paramByName("QTY").setAsFloat(returns.fieldValue("QTY").asDouble());
        } else {
            setLines(change, {"UPDATE " + v.TMPTABLE + " ", "SET QTY  = QTY + :QTY ", "WHERE CUST_ID = :CUST_ID ",
                              "AND PROD_ID = :PROD_ID ", "AND U_PRICE = :U_PRICE "});
            change.paramByName("CUST_ID").setAsString(returns.fieldValue("CUST_ID").asString());
            change.paramByName("PROD_ID").setAsString(returns.fieldValue("PD_ITEMID").asString());
            change.paramByName("U_PRICE").setAsFloat(returns.fieldValue("U_PRICE").asDouble());
            change.paramByName("QTY").setAsFloat(returns.fieldValue("QTY").asDouble());
        }
        change.execSQL();
        returns.next();
    }
}

void minimumRowByRow(TSQLConnection& db, const ReportValues& v)
{
    TSQLQuery underMinimum, change;
    underMinimum.setSQLConnection(&db);
    change.setSQLConnection(&db);
    setLines(underMinimum, {"SELECT CUST_ID,SUM(U_PRICE * QTY) AS AMT FROM " + v.TMPTABLE + " ", "GROUP BY 1",
                            "HAVING SUM(U_PRICE * QTY) < " + quoted(v.MINAMOUNT) + " "});
    underMinimum.open();
    while (!underMinimum.eof()) {
        setLines(change, {"DELETE FROM " + v.TMPTABLE + " ", "WHERE CUST_ID = :CUST_ID "});
        change.paramByName("CUST_ID").setAsString(underMinimum.fieldValue("CUST_ID").asString());
        change.execSQL();
        underMinimum.next();
    }
}

// A value too long for its column, given as a parameter, made the server's message start with
// these two lines; inside the request there is no parameter, and the rest is the same.
std::string withoutParameterLines(const std::string& message)
{
    const std::string parameterLines = "Dynamic SQL Error\nSQL error code = -303\n";
    if (message.rfind(parameterLines, 0) == 0 && message.find("string right truncation") != std::string::npos)
        return message.substr(parameterLines.size());
    return message;
}

// A report table and the message of the error that stopped its build (empty for none).
struct Built {
    std::vector<StoredRow> rows;
    std::string error;
};

ReportValues valuesOf(const ReportCriteria& criteria, const std::string& table)
{
    ReportValues v;
    v.TMPTABLE = table;
    v.DATEFROM = ReportRules::periodDate(criteria.dateFrom);
    v.DATETO = ReportRules::periodDate(criteria.dateTo);
    ReportRules::customerRange(criteria.custFrom, criteria.custTo, v);
    v.MINAMOUNT = ReportRules::minimumAmount(criteria.minimum);
    return v;
}

// The table the row-by-row rules give; after an error, the table as it was before the step.
Built builtRowByRow(TSQLConnection& db, const ReportValues& v)
{
    db.execute(ReportSql::commandText(ReportSql::createTable(v)), {});
    db.execute(ReportSql::commandText(ReportSql::fillSales(v)), {});
    db.execute(ReportSql::commandText(ReportSql::createIndex(v)), {});
    std::vector<StoredRow> before = storedRows(db, v.TMPTABLE);
    try {
        mergeRowByRow(db, v);
    } catch (const Exception& error) {
        return {before, error.message()};
    }
    if (!ReportRules::isBlank(v.MINAMOUNT)) {
        before = storedRows(db, v.TMPTABLE);
        try {
            minimumRowByRow(db, v);
        } catch (const Exception& error) {
            return {before, error.message()};
        }
    }
    return {storedRows(db, v.TMPTABLE), {}};
}

// The table the report engine builds, and what it left when it failed.
Built builtByTheEngine(TSQLConnection& db, const ReportCriteria& criteria)
{
    ReportDataModule module(db);
    ReportEngine engine(module.objects());
    engine.readCriteria(criteria);
    std::string error;
    try {
        engine.buildTable();
    } catch (const Exception& e) {
        error = e.message();
    }
    return {storedRows(db, engine.values().TMPTABLE), error};
}

// ---- Point-of-sale data ----

// Wider than the report table's columns, as a shop's own database may have them, so that a
// name or code can be longer than the report table holds.
void createWidePosTables(TSQLConnection& db, const std::string& numberType = "DOUBLE PRECISION")
{
    for (std::string sql : {
             "CREATE TABLE PROD_ITEM (PD_ITEMID VARCHAR(20) NOT NULL PRIMARY KEY, PD_ITEMNAME VARCHAR(80))",
             "CREATE TABLE SAL_MASTER (MASTERBILLID VARCHAR(15) NOT NULL PRIMARY KEY, CUST_ID VARCHAR(20), "
             "CUST_NAME VARCHAR(80), ACC_DATE DATE)",
             "CREATE TABLE SAL_SUB (MASTERBILLID VARCHAR(15) NOT NULL, PD_ITEMID VARCHAR(20), "
             "U_PRICE DOUBLE PRECISION, V_QTY DOUBLE PRECISION)",
             "CREATE TABLE SALBK_MASTER (MASTERBILLID VARCHAR(15) NOT NULL PRIMARY KEY, CUST_ID VARCHAR(20), "
             "CUST_NAME VARCHAR(80), ACC_DATE DATE)",
             "CREATE TABLE SALBK_SUB (MASTERBILLID VARCHAR(15) NOT NULL, PD_ITEMID VARCHAR(20), "
             "U_PRICE DOUBLE PRECISION, V_QTY DOUBLE PRECISION)",
         }) {
        for (size_t at = 0; (at = sql.find("DOUBLE PRECISION", at)) != std::string::npos; at += numberType.size())
            sql.replace(at, 16, numberType);
        db.execute(sql, {});
    }
}

using Text = std::optional<std::string>;
using Number = std::optional<double>;

struct Line {
    std::string product;
    Number price, quantity;
};

struct Document {
    bool isReturn = false;
    Text custId, custName;
    QDate date;
    std::vector<Line> lines;
};

struct Shop {
    std::vector<std::pair<std::string, Text>> products;
    std::vector<Document> documents;
};

DbxParam param(const Text& value)
{
    return value ? DbxParam::fromText(*value) : DbxParam{};
}

DbxParam param(const Number& value)
{
    return value ? DbxParam::fromDouble(*value) : DbxParam{};
}

void insertShop(TSQLConnection& db, const Shop& shop)
{
    std::string error;
    ASSERT_TRUE(db.driverConnection().beginBulk(error)) << error;
    for (const auto& [id, name] : shop.products)
        db.execute("INSERT INTO PROD_ITEM VALUES (?, ?)", {DbxParam::fromText(id), param(name)});
    int bill = 0;
    for (const Document& document : shop.documents) {
        const std::string id = (document.isReturn ? "R" : "S") + std::to_string(++bill);
        const std::string prefix = document.isReturn ? "SALBK" : "SAL";
        db.execute("INSERT INTO " + prefix + "_MASTER VALUES (?, ?, ?, ?)",
                   {DbxParam::fromText(id), param(document.custId), param(document.custName),
                    DbxParam::fromText(document.date.toString("yyyy-MM-dd").toStdString())});
        for (const Line& line : document.lines)
            db.execute("INSERT INTO " + prefix + "_SUB VALUES (?, ?, ?, ?)",
                       {DbxParam::fromText(id), DbxParam::fromText(line.product), param(line.price),
                        param(line.quantity)});
    }
    ASSERT_TRUE(db.driverConnection().endBulk(true, error)) << error;
}

// Prices that are and are not the same double: 0.1 + 0.2 is not 0.3, 11 / 10 is 1.1, 3 * 1.1
// is not 3.3.
const double prices[] = {0.3, 0.1 + 0.2, 1.1, 11.0 / 10, 3.3, 3 * 1.1, 2.5, 0.0, 19.99, 100.0, 1e-9};

// A seeded shop: a few hundred customers (codes with a trailing blank beside the same code
// without, quotes, Big5 codes), each under one to three names (Big5 with 0x5C trail bytes,
// quotes, trailing blanks, empty), sales and returns over the year and a little beyond it,
// returns of what was sold and of what was not, and, with `nulls`, nulls in every column that
// allows them.
Shop randomShop(unsigned seed, bool nulls)
{
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto chance = [&](int percent) { return below(100) < percent; };
    // Rare enough that some reports meet none of them.
    auto rareNull = [&] { return nulls && below(1000) < 3; };
    const std::vector<std::string> namePool = {big5("許功蓋"), big5("甲公司"), "O'Neil Ltd", "Ann ", "Ann", "",
                                               big5("乙 \\ 丙"), big5("功夫茶'店")};

    Shop shop;
    for (int p = 1; p <= 60; ++p) {
        char id[8];
        std::snprintf(id, sizeof id, "P%02d", p);
        Text name = namePool[size_t(below(int(namePool.size())))] + std::to_string(p % 7);
        if (nulls && p == 60)
            name.reset();
        shop.products.emplace_back(id, name);
    }
    struct Customer {
        std::string code;
        std::vector<std::string> names;
    };
    std::vector<Customer> customers;
    for (int c = 1; c <= 300; ++c) {
        char code[16];
        std::snprintf(code, sizeof code, "C%03d", c);
        Customer customer{code, {}};
        if (c % 37 == 0)
            customer.code = "O'C" + std::to_string(c);
        else if (c % 41 == 0)
            customer.code = big5("許") + std::to_string(c);
        for (int n = below(3); n >= 0; --n)
            customer.names.push_back(namePool[size_t(below(int(namePool.size())))]);
        customers.push_back(customer);
    }
    auto codeOf = [&](const Customer& c) { return chance(8) ? c.code + " " : c.code; };
    auto date = [&] { return chance(4) ? QDate(2023, 12, 31) : QDate(2024, 1, 1).addDays(below(366)); };
    auto quantity = [&]() -> Number {
        if (rareNull())
            return std::nullopt;
        switch (below(5)) {
        case 0: return 0.0;
        case 1: return 1.0 / 3;
        default: return double(1 + below(20));
        }
    };
    auto price = [&]() -> Number {
        if (rareNull())
            return std::nullopt;
        return prices[below(int(std::size(prices)))];
    };
    // P60 (without a name when there are nulls) is sold, and given back only from a sale.
    auto product = [&](int of) { return shop.products[size_t(below(of))].first + (chance(5) ? " " : ""); };
    auto maybe = [&](const std::string& value) -> Text {
        if (rareNull())
            return std::nullopt;
        return value;
    };

    std::vector<Document> sales;
    for (int s = 0; s < 400; ++s) {
        const Customer& customer = customers[size_t(below(int(customers.size())))];
        Document sale{false, maybe(codeOf(customer)), maybe(customer.names[size_t(below(int(customer.names.size())))]),
                      date(), {}};
        for (int l = below(4); l >= 0; --l)
            sale.lines.push_back({product(60), price(), quantity()});
        sales.push_back(sale);
    }
    shop.documents = sales;
    for (int r = 0; r < 250; ++r) {
        Document giveBack{true, {}, {}, date(), {}};
        if (chance(70)) {
            // Part of a sale, under any of the customer's names, at the sale's price.
            const Document& sale = sales[size_t(below(int(sales.size())))];
            giveBack.custId = sale.custId;
            giveBack.custName = chance(70) ? sale.custName : maybe(namePool[size_t(below(int(namePool.size())))]);
            for (const Line& line : sale.lines)
                if (chance(60))
                    giveBack.lines.push_back({line.product, line.price, quantity()});
        } else {
            const Customer& customer = customers[size_t(below(int(customers.size())))];
            giveBack.custId = maybe(codeOf(customer));
            giveBack.custName = maybe(customer.names[size_t(below(int(customer.names.size())))]);
        }
        for (int l = below(2); l >= 0; --l)
            giveBack.lines.push_back({product(59), price(), quantity()});
        shop.documents.push_back(giveBack);
    }
    return shop;
}

class ReportMergeTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::Server && !findTestServer())
            GTEST_SKIP() << "no loopback server: run scripts/firebird-server.sh start";
        env_ = std::make_unique<DbTestEnvironment>();
    }

    TSQLConnection& newShop(const std::string& name, const Shop& shop, const std::string& settings = {},
                            const std::string& numberType = "DOUBLE PRECISION")
    {
        db_.reset();
        db_ = env_->connect(env_->createDatabase(GetParam(), name), GetParam(), settings);
        createWidePosTables(*db_, numberType);
        insertShop(*db_, shop);
        return *db_;
    }

    // Builds the table both ways. `expectedError`, when given, says that the case is what it
    // claims to be: empty when the rules must not stop, else a part of their message.
    void expectTheSameTable(const ReportCriteria& criteria, const std::optional<std::string>& expectedError = "")
    {
        const Built expected = builtRowByRow(*db_, valuesOf(criteria, "REF_" + std::to_string(++references_)));
        if (expectedError && expectedError->empty()) {
            EXPECT_EQ(expected.error, "") << "the rules stopped";
        } else if (expectedError) {
            EXPECT_NE(expected.error.find(*expectedError), std::string::npos) << expected.error;
        }
        const Built actual = builtByTheEngine(*db_, criteria);
        // A null is told with a first line that names the document to mend, the rules'
        // message below it.
        std::string actualError = actual.error;
        if (expected.error.find("(Null)") != std::string::npos) {
            const size_t lineEnd = actualError.find('\n');
            EXPECT_EQ(actualError.rfind("單據 ", 0), 0u) << actualError;
            if (lineEnd != std::string::npos)
                actualError.erase(0, lineEnd + 1);
        }
        EXPECT_EQ(actualError, withoutParameterLines(expected.error));
        EXPECT_EQ(differences(actual.rows, expected.rows), "");
        builtRows_ += expected.rows.size();
    }

    std::unique_ptr<DbTestEnvironment> env_;
    std::unique_ptr<TSQLConnection> db_;
    int references_ = 0;
    size_t builtRows_ = 0;
};

TEST_P(ReportMergeTest, SeededShopsGiveTheTableOfTheRowByRowRules)
{
    struct Seed {
        unsigned seed;
        bool nulls;
    };
    const ReportCriteria criteria[] = {
        {"2024/01/01", "2024/12/31", "", "", ""},
        {"2024/03/01", "2024/09/30", "C050", "C200", ""},
        {"2024/01/01", "2024/12/31", "", "", "0"},
        {"2024/02/01", "2024/11/30", "C010", QStringLiteral("許99"), "150.5"},
    };
    for (const Seed& s : {Seed{1, false}, Seed{2, false}, Seed{3, true}, Seed{4, true}}) {
        SCOPED_TRACE("seed " + std::to_string(s.seed) + (s.nulls ? " with nulls" : ""));
        newShop("shop" + std::to_string(s.seed) + ".fdb", randomShop(s.seed, s.nulls));
        builtRows_ = 0;
        for (const ReportCriteria& c : criteria) {
            SCOPED_TRACE((c.dateFrom + " " + c.dateTo + " [" + c.custFrom + "," + c.custTo + "] " + c.minimum).toStdString());
            expectTheSameTable(c, s.nulls ? std::nullopt : std::optional<std::string>(""));
        }
        EXPECT_GT(builtRows_, s.nulls ? 0u : 1000u) << "the fixture gives a report worth comparing";
    }
}

// Shops whose price and quantity columns are scaled numbers: what the desk reads from them
// (the row-by-row rules' values) is the server's own double.
TEST_P(ReportMergeTest, ShopsWithNumericColumnsGiveTheTableOfTheRowByRowRules)
{
    const ReportCriteria criteria[] = {
        {"2024/01/01", "2024/12/31", "", "", ""},
        {"2024/02/01", "2024/11/30", "C010", QStringLiteral("許99"), "150.5"},
    };
    for (const char* type : {"NUMERIC(15,2)", "NUMERIC(18,4)"}) {
        SCOPED_TRACE(type);
        newShop(std::string("numeric") + (type[9] == '5' ? "2" : "4") + ".fdb", randomShop(5, false), {}, type);
        builtRows_ = 0;
        for (const ReportCriteria& c : criteria) {
            SCOPED_TRACE((c.dateFrom + " " + c.dateTo + " [" + c.custFrom + "," + c.custTo + "] " + c.minimum).toStdString());
            expectTheSameTable(c);
        }
        EXPECT_GT(builtRows_, 1000u) << "the fixture gives a report worth comparing";
    }
}

Document sale(Text cust, Text name, std::vector<Line> lines)
{
    return {false, std::move(cust), std::move(name), {}, std::move(lines)};
}

Document giveBack(Text cust, Text name, std::vector<Line> lines)
{
    return {true, std::move(cust), std::move(name), {}, std::move(lines)};
}

// Each case lives on a day of its own and is reported for that day, so that one database
// holds them all.
TEST_P(ReportMergeTest, NamedCasesGiveTheTableOfTheRowByRowRules)
{
    const std::string xu = big5("許功蓋");  // A5 5C A5 5C BB 5C: every trail byte a backslash
    const std::string tooLong(70, 'N');
    const std::string longByBlanks = std::string(60, 'B') + "     ";
    struct Case {
        const char* what;
        std::vector<Document> documents;
        QString custFrom, custTo, minimum;
        std::string expectedError;  // empty: the rules do not stop
    };
    const std::vector<Case> cases = {
        {"a return with no sale gives its own row",
         {sale("C1", "Ann", {{"P1", 2.5, 3}}), giveBack("C1", "Ann", {{"P2", 2.5, 1}})}, "", "", "", ""},
        {"two return rows differing only in the name, with no sale: the first inserts, the second updates",
         {giveBack("C1", "Ann", {{"P1", 1.0, 1}}), giveBack("C1", "Bob", {{"P1", 1.0, 2}}),
          giveBack("C1", "Cy", {{"P1", 1.0, 4}})},
         "", "", "", ""},
        {"a customer under two names in the sales: the return is added to both rows",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), sale("C1", "Ann Ltd", {{"P1", 1.0, 4}}), giveBack("C1", "Ann", {{"P1", 1.0, 1}})},
         "", "", "", ""},
        {"0.1 + 0.2 against 0.3: not the same price",
         {sale("C1", "Ann", {{"P1", 0.1 + 0.2, 5}}), giveBack("C1", "Ann", {{"P1", 0.3, 1}})}, "", "", "", ""},
        {"11 / 10 against 1.1: the same price",
         {sale("C1", "Ann", {{"P1", 11.0 / 10, 5}}), giveBack("C1", "Ann", {{"P1", 1.1, 1}})}, "", "", "", ""},
        {"'C09 ' against 'C09', and a code with a trailing blank and no sale",
         {sale("C09", "Ann", {{"P1", 1.0, 5}}), giveBack("C09 ", "Ann", {{"P1", 1.0, 1}}),
          giveBack("C10 ", "Bob", {{"P1", 1.0, 1}}), giveBack("C10", "Bob", {{"P1 ", 1.0, 2}})},
         "", "", "", ""},
        {"quotes in codes and names",
         {sale("O'NEIL", "O'Neil's", {{"P4", 2.0, 3}}), giveBack("O'NEIL", "O'Neil's", {{"P4", 2.0, 1}}),
          giveBack("O'NEIL", "O''Neil", {{"P1", 2.0, 1}})},
         "O'NEIL", "", "", ""},
        {"Big5 with 0x5C trail bytes in codes, names and the range",
         {sale(xu, xu, {{"P5", 3.0, 3}}), giveBack(xu, xu + "\\", {{"P5", 3.0, 1}}), giveBack(xu, xu, {{"P2", 3.0, 1}})},
         QStringLiteral("許功蓋"), "", "", ""},
        {"empty codes and names are values, not nulls",
         {sale("", "", {{"P1", 1.0, 3}}), giveBack("", "", {{"P1", 1.0, 1}}), giveBack("C1", "", {{"P2", 1.0, 1}})},
         "", "", "", ""},
        {"a quantity of zero returned without a sale: minus zero",
         {giveBack("C1", "Ann", {{"P1", 1.0, 0.0}}), sale("C2", "Bob", {{"P1", 1.0, 0.0}}),
          giveBack("C2", "Bob", {{"P1", 1.0, 0.0}})},
         "", "", "", ""},
        {"a null price", {sale("C1", "Ann", {{"P1", 1.0, 5}}), giveBack("C1", "Ann", {{"P1", std::nullopt, 1}})}, "", "",
         "", "Could not convert variant of type (Null) into type (Double)"},
        {"a null customer code, after a row that merged",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), giveBack("C1", "Ann", {{"P1", 1.0, 1}}),
          giveBack(std::nullopt, "Bob", {{"P1", 1.0, 1}})},
         "", "", "", "Could not convert variant of type (Null) into type (String)"},
        {"a null customer name, inserted",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), giveBack("C1", "Ann", {{"P1", 1.0, 1}}),
          giveBack("C2", std::nullopt, {{"P1", 1.0, 1}})},
         "", "", "", "Could not convert variant of type (Null) into type (String)"},
        {"a null customer name, updating",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), giveBack("C1", std::nullopt, {{"P1", 1.0, 1}})}, "", "", "", ""},
        {"a null product name, inserted",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), giveBack("C1", "Ann", {{"P3", 1.0, 1}})}, "", "", "",
         "Could not convert variant of type (Null) into type (String)"},
        {"a null product name, updating",
         {sale("C1", "Ann", {{"P3", 1.0, 5}}), giveBack("C1", "Ann", {{"P3", 1.0, 1}})}, "", "", "", ""},
        {"a null quantity, updating",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), giveBack("C1", "Ann", {{"P1", 1.0, std::nullopt}})}, "", "", "",
         "Could not convert variant of type (Null) into type (Double)"},
        {"a null quantity and a null name, inserted: the name is read first",
         {giveBack("C1", std::nullopt, {{"P1", 1.0, std::nullopt}})}, "", "", "",
         "Could not convert variant of type (Null) into type (String)"},
        {"a name longer than the table's column, inserted after a row that merged",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), giveBack("C1", "Ann", {{"P1", 1.0, 1}}),
          giveBack("C2", tooLong, {{"P1", 1.0, 1}})},
         "", "", "", "string right truncation"},
        {"a name longer than the table's column, updating: the update does not store it",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), giveBack("C1", tooLong, {{"P1", 1.0, 1}})}, "", "", "", ""},
        {"a name longer only by trailing blanks",
         {giveBack("C1", longByBlanks, {{"P1", 1.0, 1}})}, "", "", "", ""},
        {"a code longer than the table's column, inserted",
         {giveBack("C1234567890123456", "Ann", {{"P1", 1.0, 1}})}, "", "", "", "string right truncation"},
        {"minimum 0 drops exactly the customers whose total is negative",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), giveBack("C2", "Bob", {{"P1", 1.0, 1}}),
          sale("C3", "Cy", {{"P1", 2.0, 1}}), giveBack("C3", "Cy", {{"P1", 2.0, 1}}),
          sale("C3 ", "Cy", {{"P2", 2.0, 1}})},
         "", "", "0", ""},
        {"a minimum of blanks drops nothing", {giveBack("C2", "Bob", {{"P1", 1.0, 1}})}, "", "", "   ", ""},
        {"a minimum with thousands separators",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), sale("C2", "Bob", {{"P1", 1000.0, 2}}), giveBack("C1", "Ann", {{"P1", 1.0, 1}})},
         "", "", "1,000", ""},
        {"a sale without a customer code, under the minimum",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), sale(std::nullopt, "Bob", {{"P1", 1.0, 5}}),
          giveBack("C1", "Ann", {{"P1", 1.0, 1}})},
         "", "", "1000000", "Could not convert variant of type (Null) into type (String)"},
        {"a sale without a customer code, not under the minimum",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), sale(std::nullopt, "Bob", {{"P1", 10.0, 5}}),
          giveBack("C1", "Ann", {{"P1", 1.0, 6}})},
         "", "", "1", ""},
        {"a customer range inside the day's customers",
         {sale("C1", "Ann", {{"P1", 1.0, 5}}), sale("C2", "Bob", {{"P1", 1.0, 5}}), giveBack("C2", "Bob", {{"P1", 1.0, 1}}),
          giveBack("C2 ", "Bob", {{"P2", 1.0, 1}}), giveBack("C3", "Cy", {{"P1", 1.0, 1}}),
          sale("C4", "Dee", {{"P1", 1.0, 5}})},
         "C2", "C3", "2", ""},
    };

    Shop shop;
    shop.products = {{"P1", "Pen"}, {"P2", big5("鉛筆")}, {"P3", std::nullopt}, {"P4", "O'Brien's ink"}, {"P5", xu}};
    const QDate first(2024, 1, 1);
    for (size_t i = 0; i < cases.size(); ++i)
        for (Document document : cases[i].documents) {
            document.date = first.addDays(qint64(2 * i));
            shop.documents.push_back(document);
        }
    newShop("cases.fdb", shop);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QString day = first.addDays(qint64(2 * i)).toString("yyyy/MM/dd");
        expectTheSameTable({day, day, c.custFrom, c.custTo, c.minimum}, c.expectedError);
    }
}

// Another attachment has changed every row of the report table, and not committed, when the
// merge begins: the merge waits for the lock time-out (1 s here), then stops with the message
// that the row-by-row update gives in its place, and the table is as it was before the merge.
TEST_P(ReportMergeTest, LockTimeOutInsideTheMergeGivesTheLockMessageAndLeavesTheTable)
{
    Shop shop;
    shop.products = {{"P1", "Pen"}};
    shop.documents = {sale("C1", "Ann", {{"P1", 1.0, 5}}), giveBack("C1", "Ann", {{"P1", 1.0, 1}}),
                      giveBack("C2", "Bob", {{"P1", 1.0, 1}})};
    for (Document& document : shop.documents)
        document.date = QDate(2024, 5, 1);
    newShop("lock.fdb", shop, "LockTimeout=1\n");
    // Only a table of the run's own can be locked by another attachment.
    keepRunsInTablesOfTheirOwn(*db_);
    const std::unique_ptr<TSQLConnection> holder = env_->makeConnection();
    holder->open();

    ReportDataModule module(*db_);
    ReportEngine engine(module.objects());
    struct HoldTheTable : ReportRunObserver {
        TSQLConnection* holder = nullptr;
        TSQLConnection* db = nullptr;
        const ReportEngine* engine = nullptr;
        std::vector<StoredRow> before;
        std::string error = "(the merge did not begin)";
        void phaseStarted(ReportPhase phase) override
        {
            if (phase != ReportPhase::MergeReturns)
                return;
            const std::string table = engine->values().TMPTABLE;
            before = storedRows(*db, table);
            IDbxConnection& other = holder->driverConnection();
            error.clear();
            if (other.beginBulk(error))
                other.execute("UPDATE " + table + " SET QTY = QTY", {}, nullptr, error);
        }
    } hold;
    hold.holder = holder.get();
    hold.db = db_.get();
    hold.engine = &engine;
    engine.setObserver(&hold);
    engine.readCriteria({"2024/05/01", "2024/05/01", "", "", ""});
    std::string message;
    try {
        engine.buildTable();
    } catch (const Exception& error) {
        message = error.message();
    }
    ASSERT_EQ(hold.error, "");

    // The first return row's update, as the row-by-row run sent it, while the lock is held.
    TSQLQuery update;
    update.setSQLConnection(db_.get());
    setLines(update, ReportSql::updateRow(engine.values()));
    update.paramByName("CUST_ID").setAsString("C1");
    update.paramByName("PROD_ID").setAsString("P1");
    update.paramByName("U_PRICE").setAsFloat(1.0);
    update.paramByName("QTY").setAsFloat(-1.0);
    std::string rowByRow;
    try {
        update.execSQL();
    } catch (const Exception& error) {
        rowByRow = error.message();
    }
    std::string ignored;
    holder->driverConnection().endBulk(false, ignored);

    // A row held by another transaction ends, at the lock time-out, in the server's update
    // conflict.
    EXPECT_NE(message.find("update conflicts with concurrent update"), std::string::npos) << message;
    EXPECT_EQ(message, rowByRow);
    EXPECT_EQ(differences(storedRows(*db_, engine.values().TMPTABLE), hold.before), "");
}

// Lines whose product the product table does not list drop out of the report, as the
// statements' join has them; the run counts them, sales and returns of the period and range,
// and names the first codes. A null customer code names its document.
TEST_P(ReportMergeTest, LinesWithoutAProductAreCountedAndNullsNameTheirDocument)
{
    Shop shop;
    shop.products = {{"P1", "Pen"}};
    shop.documents = {
        sale("C1", "Ann", {{"P1", 1.0, 5}, {"P99", 2.0, 1}, {"P98", 2.0, 1}}),
        sale("C2", "Bob", {{"P98", 1.0, 1}, {"P97", 1.0, 1}, {"P96", 1.0, 1}, {"P95", 1.0, 1}, {"P94", 1.0, 1}}),
        giveBack("C1", "Ann", {{"P93", 1.0, 1}}),
        sale("C3", "Cy", {{"P90", 1.0, 1}}),       // another day: not counted
        giveBack(std::nullopt, "Dee", {{"P1", 1.0, 1}}),  // another day: a return with no customer
    };
    for (Document& document : shop.documents)
        document.date = QDate(2024, 5, 1);
    shop.documents[3].date = QDate(2024, 6, 1);
    shop.documents[4].date = QDate(2024, 7, 1);
    newShop("missing.fdb", shop);

    struct Case {
        ReportCriteria criteria;
        QString told;
    };
    const Case cases[] = {
        {{"2024/05/01", "2024/05/31", "", "", ""},
         QStringLiteral("8 筆明細的商品編號不在商品資料中，未列入報表：P93、P94、P95、P96、P97 …")},
        {{"2024/05/01", "2024/05/31", "C1", "C1", ""}, QStringLiteral("3 筆明細的商品編號不在商品資料中，未列入報表：P93、P98、P99")},
        {{"2024/06/01", "2024/06/30", "", "", ""}, QStringLiteral("1 筆明細的商品編號不在商品資料中，未列入報表：P90")},
        {{"2024/05/02", "2024/05/31", "", "", ""}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        ReportDataModule module(*db_);
        ReportEngine engine(module.objects());
        std::vector<QString> memo;
        struct Memo : ReportRunObserver {
            std::vector<QString>* lines = nullptr;
            void messageAdded(const QString& line) override { lines->push_back(line); }
        } observer;
        observer.lines = &memo;
        engine.setObserver(&observer);
        engine.readCriteria(c.criteria);
        engine.buildTable();
        EXPECT_EQ(engine.missingProducts(), c.told);
        EXPECT_EQ(std::count(memo.begin(), memo.end(), c.told), c.told.isEmpty() ? 0 : 1);
        engine.dropTable();
    }

    ReportDataModule module(*db_);
    ReportEngine engine(module.objects());
    engine.readCriteria({"2024/07/01", "2024/07/01", "", "", ""});
    try {
        engine.buildTable();
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "單據 R5 的客戶代號是空的（空值）：請在該單據補上客戶代號後再查詢。\n"
                                   "Could not convert variant of type (Null) into type (String)");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportMergeTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

}
