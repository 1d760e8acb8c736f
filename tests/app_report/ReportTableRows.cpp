/*
 * Reads the six report columns of a table into StoredRow values that keep each text's bytes and
 * each double's bit pattern exactly, with null as an empty optional. The rows are sorted, and can
 * then be printed or compared. differences needs both lists in StoredRow order, which storedRows
 * gives. Because the lists are sorted, comparing them as multisets keeps count of duplicate rows.
 */
#include "ReportTableRows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

std::optional<std::string> text(const Variant& value)
{
    // A null cell becomes nullopt, so null and empty text stay distinct.
    return value.isNull() ? std::nullopt : std::optional<std::string>(value.asString());
}

std::optional<std::uint64_t> bits(const Variant& value)
{
    if (value.isNull())
        return std::nullopt;
    const double number = value.asDouble();
    std::uint64_t pattern = 0;
    // memcpy copies the double's eight bytes unchanged, so rows compare bit for bit: 0.0 and -0.0
    // differ.
    std::memcpy(&pattern, &number, sizeof pattern);
    return pattern;
}

std::string show(const std::optional<std::string>& value)
{
    if (!value)
        return "null";
    std::string out = "'";
    for (unsigned char c : *value) {
        // Printable ASCII 0x20 to 0x7E is kept. Any other byte, such as 0xA4, becomes \xA4; five
        // chars hold backslash, x, two hex digits and the terminator.
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out + "'";
}

std::string show(const std::optional<std::uint64_t>& pattern)
{
    if (!pattern)
        return "null";
    double number = 0;
    std::memcpy(&number, &*pattern, sizeof number);
    char out[40];
    // %.17g prints enough digits to tell any two doubles apart: 2.5 prints as 2.5, but 0.1 prints
    // as 0.10000000000000001.
    std::snprintf(out, sizeof out, "%.17g", number);
    return out;
}

std::string line(const StoredRow& row)
{
    return "  [" + show(row.custId) + " " + show(row.custName) + " " + show(row.prodId) + " " + show(row.prodName) + " "
        + show(row.priceBits) + " " + show(row.qtyBits) + "]\n";
}

}

std::vector<StoredRow> storedRows(TSQLConnection& db, const std::string& table)
{
    const DataPacket packet = db.query("SELECT CUST_ID,CUST_NAME,PROD_ID,PROD_NAME,U_PRICE,QTY FROM " + table, {});
    std::vector<StoredRow> rows;
    for (const DataRow& r : packet.rows)
        rows.push_back({text(r.at(0)), text(r.at(1)), text(r.at(2)), text(r.at(3)), bits(r.at(4)), bits(r.at(5))});
    // Sorting makes the result independent of the order the query returns rows in, and
    // set_difference requires sorted ranges.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string describe(const std::vector<StoredRow>& rows)
{
    std::string out;
    for (const StoredRow& row : rows)
        out += line(row);
    return out;
}

std::string differences(const std::vector<StoredRow>& actual, const std::vector<StoredRow>& expected)
{
    std::vector<StoredRow> extra, missing;
    // The inputs are sorted multisets: a row held twice in actual and once in expected appears
    // once in extra.
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(), std::back_inserter(missing));
    // An empty string means the tables match.
    if (extra.empty() && missing.empty())
        return {};
    return "only in the table built:\n" + describe(extra) + "only in the expected table:\n" + describe(missing);
}
