/*
 * Builds the point-of-sale tables, fills them from a Fixture and computes in C++ the report those
 * rows must give, then reads a saved result file into the same row type. periodTotals groups one
 * kind of document, sales or returns, that lies in the date and customer range. expectedReport
 * folds the returns into the sales rows, drops customers under the minimum and sorts.
 * reportRowsOfFile sorts with the same operator<, so a test can compare the two vectors with
 * operator== and print both with describe.
 */
#include "ReportFixture.h"

#include "DatasetFile.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>

namespace {

DbxParam text(const std::optional<std::string>& value)
{
    // An absent value gives a default-constructed DbxParam instead of text; number() below does
    // the same for doubles.
    return value ? DbxParam::fromText(*value) : DbxParam{};
}

DbxParam number(const std::optional<double>& value)
{
    return value ? DbxParam::fromDouble(*value) : DbxParam{};
}

// Text comparison as the database does it for these columns: the shorter value is taken as
// padded with blanks.
int comparePadded(const std::string& a, const std::string& b)
{
    // Example: "C01" against "C01  " gives 0, because the missing places count as blanks; "C01"
    // against "C010" compares ' ' (32) with '0' (48) at index 3 and gives -1.
    const size_t length = std::max(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        const unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
        const unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

// One group of the period's sales or returns: customer code and name, product code and
// name, price; and its total quantity.
struct Group {
    std::string custId, custName, prodId, prodName;
    double price = 0;
    double quantity = 0;
};

// With returns true, quantities are summed negated. The key holds both names as well as the codes,
// so one customer code with two names makes two groups.
std::vector<Group> periodTotals(const Fixture& fixture, const FixtureCriteria& criteria, bool returns)
{
    std::map<std::tuple<std::string, std::string, std::string, std::string, double>, double> totals;
    for (const FixtureDocument& document : fixture.documents) {
        // Both ends of the date range are inclusive, and each document counts only toward its own
        // kind.
        if (document.isReturn != returns || document.date < criteria.from || document.date > criteria.to)
            continue;
        // An empty custFrom keeps every document, those without a customer code too, which then
        // group under "".
        if (!criteria.custFrom.empty()) {
            // Within a customer range, a document without a customer code is dropped.
            if (!document.custId || comparePadded(*document.custId, criteria.custFrom) < 0
                || comparePadded(*document.custId, criteria.custTo) > 0)
                continue;
        }
        for (const FixtureLine& line : document.lines) {
            auto product = std::find_if(fixture.products.begin(), fixture.products.end(),
                                        [&](const FixtureProduct& p) { return p.id == line.product; });
            if (product == fixture.products.end())
                continue; // lines of unknown products drop out of the join
            // The fixtures keep nulls out of the rows a report is computed for.
            const auto key = std::make_tuple(document.custId.value_or(""), document.custName.value_or(""),
                                             line.product, product->name.value_or(""), line.price.value_or(0));
            totals[key] += returns ? -line.quantity : line.quantity;
        }
    }
    std::vector<Group> groups;
    // Groups come out in the map's key order, which is the tuple order.
    for (const auto& [key, quantity] : totals)
        groups.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), std::get<4>(key),
                          quantity});
    return groups;
}

}

void createPosTables(TSQLConnection& connection)
{
    // Sales and returns tables share one column layout, so insertFixture can fill either with the
    // same statements.
    const char* const tables[] = {
        "CREATE TABLE CUSTOMER (CUST_ID VARCHAR(10) NOT NULL PRIMARY KEY, CUST_NAME VARCHAR(50))",
        "CREATE TABLE PROD_ITEM (PD_ITEMID VARCHAR(15) NOT NULL PRIMARY KEY, PD_ITEMNAME VARCHAR(60))",
        "CREATE TABLE SAL_MASTER (MASTERBILLID VARCHAR(15) NOT NULL PRIMARY KEY, CUST_ID VARCHAR(10), "
        "CUST_NAME VARCHAR(50), ACC_DATE DATE)",
        "CREATE TABLE SAL_SUB (MASTERBILLID VARCHAR(15) NOT NULL, PD_ITEMID VARCHAR(15), "
        "U_PRICE DOUBLE PRECISION, V_QTY DOUBLE PRECISION)",
        "CREATE TABLE SALBK_MASTER (MASTERBILLID VARCHAR(15) NOT NULL PRIMARY KEY, CUST_ID VARCHAR(10), "
        "CUST_NAME VARCHAR(50), ACC_DATE DATE)",
        "CREATE TABLE SALBK_SUB (MASTERBILLID VARCHAR(15) NOT NULL, PD_ITEMID VARCHAR(15), "
        "U_PRICE DOUBLE PRECISION, V_QTY DOUBLE PRECISION)",
    };
    for (const char* sql : tables)
        connection.execute(sql, {});
}

void insertFixture(TSQLConnection& connection, const Fixture& fixture)
{
    for (const FixtureProduct& product : fixture.products)
        connection.execute("INSERT INTO PROD_ITEM VALUES (?, ?)", {DbxParam::fromText(product.id), text(product.name)});
    for (const FixtureDocument& document : fixture.documents) {
        // Return documents go to the SALBK tables and sales to the SAL tables.
        const std::string master = document.isReturn ? "SALBK_MASTER" : "SAL_MASTER";
        const std::string sub = document.isReturn ? "SALBK_SUB" : "SAL_SUB";
        connection.execute("INSERT INTO " + master + " VALUES (?, ?, ?, ?)",
                           {DbxParam::fromText(document.billId), text(document.custId), text(document.custName),
                            DbxParam::fromText(document.date.toString("yyyy-MM-dd").toStdString())});
        for (const FixtureLine& line : document.lines)
            connection.execute("INSERT INTO " + sub + " VALUES (?, ?, ?, ?)",
                               {DbxParam::fromText(document.billId), DbxParam::fromText(line.product),
                                number(line.price), DbxParam::fromDouble(line.quantity)});
    }
}

// Orders by codes and price first, then names and quantity; amount takes no part in the order.
bool ReportRow::operator<(const ReportRow& o) const
{
    return std::tie(custId, prodId, price, custName, prodName, quantity)
        < std::tie(o.custId, o.prodId, o.price, o.custName, o.prodName, o.quantity);
}

bool ReportRow::operator==(const ReportRow& o) const
{
    // Unlike operator<, equality also compares amount.
    return std::tie(custId, custName, prodId, prodName, price, quantity, amount)
        == std::tie(o.custId, o.custName, o.prodId, o.prodName, o.price, o.quantity, o.amount);
}

std::vector<ReportRow> expectedReport(const Fixture& fixture, const FixtureCriteria& criteria)
{
    std::vector<Group> table = periodTotals(fixture, criteria, false);
    // Returns in code order; each is added to every row of the same customer code, product
    // code and price, or becomes a row of its own.
    std::vector<Group> returns = periodTotals(fixture, criteria, true);
    // The stable sort keeps map order among returns with the same customer and product codes.
    std::stable_sort(returns.begin(), returns.end(), [](const Group& a, const Group& b) {
        return std::tie(a.custId, a.prodId) < std::tie(b.custId, b.prodId);
    });
    for (const Group& returned : returns) {
        bool matched = false;
        for (Group& row : table) {
            // The match ignores names and pads codes with blanks, so a return is added to every
            // matching row. Sales rows (C1, name A, P1, 2.0, 5) and (C1, name B, P1, 2.0, 3) with
            // a return of -1 become 4 and 2.
            if (comparePadded(row.custId, returned.custId) == 0 && comparePadded(row.prodId, returned.prodId) == 0
                && row.price == returned.price) {
                row.quantity += returned.quantity;
                matched = true;
            }
        }
        // A return that matches no sales row becomes a row of its own, with its negative quantity.
        if (!matched)
            table.push_back(returned);
    }
    if (criteria.minAmount) {
        // Totals are summed per customer code over all of that customer's rows. Rows 2.0×4 and
        // 1.5×2 make 11, so with a minimum of 500 every row of that customer is removed.
        std::map<std::string, double> amountByCustomer;
        for (const Group& row : table)
            amountByCustomer[row.custId] += row.price * row.quantity;
        std::erase_if(table, [&](const Group& row) { return amountByCustomer[row.custId] < *criteria.minAmount; });
    }
    std::vector<ReportRow> rows;
    for (const Group& g : table)
        rows.push_back({g.custId, g.custName, g.prodId, g.prodName, g.price, g.quantity, g.price * g.quantity});
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<ReportRow> reportRowsOfFile(const std::string& path)
{
    const DataPacket packet = DatasetFile::load(path);
    // Columns are looked up by name, so their order in the file does not matter.
    const int cust = packet.indexOf("CUST_ID"), custName = packet.indexOf("CUST_NAME"),
              prod = packet.indexOf("PROD_ID"), prodName = packet.indexOf("PROD_NAME"),
              price = packet.indexOf("U_PRICE"), qty = packet.indexOf("QTY"), amt = packet.indexOf("AMT");
    std::vector<ReportRow> rows;
    for (const DataRow& r : packet.rows) {
        // A null text field becomes an empty string, as value_or("") does in periodTotals.
        auto str = [&](int i) { return r.at(size_t(i)).isNull() ? std::string() : r.at(size_t(i)).asString(); };
        rows.push_back({str(cust), str(custName), str(prod), str(prodName), r.at(size_t(price)).asDouble(),
                        r.at(size_t(qty)).asDouble(), r.at(size_t(amt)).asDouble()});
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string describe(const std::vector<ReportRow>& rows)
{
    std::ostringstream out;
    for (const ReportRow& r : rows)
        out << "  [" << r.custId << "|" << r.custName << "|" << r.prodId << "|" << r.prodName << "|" << r.price
            << "|" << r.quantity << "|" << r.amount << "]\n";
    return out.str();
}

void keepRunsInTablesOfTheirOwn(TSQLConnection& connection)
{
    // A plain table with one integer column takes the name CUST_PROD_REPORT.
    connection.execute("CREATE TABLE CUST_PROD_REPORT (X INTEGER)", {});
}
