#pragma once
// The rows of a report table exactly as stored: each text's bytes or null, each double's bits
// or null, every row as often as the table holds it. Two tables are the same report table
// when these compare equal.

#include "SQLConnection.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StoredRow {
    std::optional<std::string> custId, custName, prodId, prodName;
    std::optional<std::uint64_t> priceBits, qtyBits;
    auto operator<=>(const StoredRow&) const = default;
};

// Every row of `table`, in a fixed order (the order of StoredRow).
std::vector<StoredRow> storedRows(TSQLConnection& db, const std::string& table);

// The rows one per line: texts with bytes outside printable ASCII as \xHH, doubles as %.17g.
std::string describe(const std::vector<StoredRow>& rows);

// The lines of `actual` and `expected` that the other lacks (empty when the two are equal).
std::string differences(const std::vector<StoredRow>& actual, const std::vector<StoredRow>& expected);
