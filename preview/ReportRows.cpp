/*
 * Stores report rows column by column. The constructor picks each column's storage from its field
 * type, append pushes one value per column for each row, and the readers convert on demand. Every
 * column gets a slot in every row, with nulls recorded in a separate bit vector and a 0 or empty
 * text in the storage, so all vectors stay aligned by row index. A text column concatenates its
 * texts into bytes, and ends holds cumulative offsets, so row r spans bytes[ends[r-1], ends[r]).
 * The expected order is: build with fields, reserve if the count is known, append, then
 * shrinkToFit after the last row.
 */
#include "ReportRows.h"

#include "DatasetFile.h"
#include "Exception.h"

#include <strings.h>

namespace {

bool isText(FieldType type)
{
    // Blob values are stored as text bytes too.
    return type == FieldType::String || type == FieldType::Memo || type == FieldType::Blob;
}

bool isInteger(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::LargeInt;
}

}

ReportRows::ReportRows(std::vector<FieldDesc> fields) : fields_(std::move(fields))
{
    columns_.resize(fields_.size());
    for (size_t c = 0; c < fields_.size(); ++c)
        columns_[c].storage = isText(fields_[c].type) ? Storage::Text
                              : isInteger(fields_[c].type) ? Storage::Integer
                                                           : Storage::Double;
}

ReportRows::ReportRows(const DataPacket& packet) : ReportRows(packet.fields)
{
    reserve(packet.rows.size());
    for (const DataRow& row : packet.rows)
        append(row);
}

ReportRows ReportRows::load(const std::string& path)
{
    ReportRows rows;
    DatasetFile::read(
        path,
        [&rows](const std::vector<FieldDesc>& fields, uint32_t count) {
            rows = ReportRows(fields);
            rows.reserve(count);
        },
        [&rows](DataRow& row) { rows.append(row); });
    rows.shrinkToFit();
    return rows;
}

int ReportRows::indexOf(const std::string& name) const
{
    // An exact match is tried across all fields first, so it wins over a case-insensitive one.
    // With fields "Qty" and "QTY", looking up "QTY" returns the second.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name)
            return static_cast<int>(i);
    for (size_t i = 0; i < fields_.size(); ++i)
        if (strcasecmp(fields_[i].name.c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

void ReportRows::reserve(size_t rows)
{
    for (Column& column : columns_) {
        // Only the vector the column's storage uses is reserved; bytes is not, since text lengths
        // are not known ahead.
        column.nulls.reserve(rows);
        switch (column.storage) {
        case Storage::Text:
            column.ends.reserve(rows);
            break;
        case Storage::Integer:
            column.integers.reserve(rows);
            break;
        case Storage::Double:
            column.doubles.reserve(rows);
            break;
        }
    }
}

void ReportRows::shrinkToFit()
{
    for (Column& column : columns_) {
        column.nulls.shrink_to_fit();
        column.doubles.shrink_to_fit();
        column.integers.shrink_to_fit();
        column.bytes.shrink_to_fit();
        column.ends.shrink_to_fit();
    }
}

void ReportRows::append(const DataRow& row)
{
    for (size_t c = 0; c < columns_.size(); ++c) {
        Column& column = columns_[c];
        // A row shorter than the field list gives nulls for the missing trailing columns.
        const bool null = c >= row.size() || row[c].isNull();
        column.nulls.push_back(null);
        switch (column.storage) {
        case Storage::Text:
            if (!null)
                column.bytes += row[c].asString();
            // Offsets are uint32_t, so the total is checked before it is stored.
            if (column.bytes.size() > UINT32_MAX)
                throw EOutOfResources("The report's texts of field '" + fields_[c].name + "' exceed 4 GB");
            // For example, "ab", null, "cde" gives bytes "abcde" and ends 2, 2, 5.
            column.ends.push_back(static_cast<uint32_t>(column.bytes.size()));
            break;
        case Storage::Integer:
            // A null is stored as 0 so the vector stays aligned with nulls.
            column.integers.push_back(null ? 0 : row[c].asInteger());
            break;
        case Storage::Double:
            column.doubles.push_back(null ? 0 : row[c].asDouble());
            break;
        }
    }
    ++rows_;
}

bool ReportRows::isNull(int row, int column) const
{
    return columns_[column].nulls[row];
}

double ReportRows::number(int row, int column) const
{
    const Column& c = columns_[column];
    switch (c.storage) {
    case Storage::Integer:
        return static_cast<double>(c.integers[row]);
    case Storage::Double:
        return c.doubles[row];
    case Storage::Text:
        break;
    }
    // A text column is parsed through Variant; a null gives 0.
    return c.nulls[row] ? 0 : Variant(std::string(text(row, column))).asDouble();
}

int64_t ReportRows::integer(int row, int column) const
{
    const Column& c = columns_[column];
    if (c.storage == Storage::Integer)
        return c.integers[row];
    // Columns other than Integer go through value's Variant and its conversion.
    return value(row, column).asInteger();
}

std::string_view ReportRows::text(int row, int column) const
{
    const Column& c = columns_[column];
    // A non-text column yields an empty view.
    if (c.storage != Storage::Text)
        return {};
    // Row 0 starts at offset 0. With ends 2, 2, 5, row 2 begins at 2 with length 3 and reads
    // "cde". The view points into bytes, and a later append can move that buffer.
    const uint32_t begin = row == 0 ? 0 : c.ends[row - 1];
    return std::string_view(c.bytes).substr(begin, c.ends[row] - begin);
}

Variant ReportRows::value(int row, int column) const
{
    const Column& c = columns_[column];
    if (c.nulls[row])
        return Variant();
    switch (c.storage) {
    case Storage::Text:
        return Variant(std::string(text(row, column)));
    case Storage::Integer:
        return Variant(c.integers[row]);
    case Storage::Double:
        return Variant(c.doubles[row]);
    }
    return Variant();
}

bool ReportRows::same(int a, int b, int column) const
{
    const Column& c = columns_[column];
    // When exactly one value is null the result is false; when both are null it is true.
    if (c.nulls[a] || c.nulls[b])
        return c.nulls[a] == c.nulls[b];
    switch (c.storage) {
    case Storage::Text:
        return text(a, column) == text(b, column);
    case Storage::Integer:
        return c.integers[a] == c.integers[b];
    case Storage::Double:
        // Doubles are compared exactly.
        return c.doubles[a] == c.doubles[b];
    }
    return false;
}

DataPacket ReportRows::packet() const
{
    DataPacket packet;
    packet.fields = fields_;
    packet.rows.reserve(rows_);
    // Builds one Variant per cell through value, so nulls come back as empty Variants.
    for (size_t r = 0; r < rows_; ++r) {
        DataRow row(fields_.size());
        for (size_t c = 0; c < fields_.size(); ++c)
            row[c] = value(static_cast<int>(r), static_cast<int>(c));
        packet.rows.push_back(std::move(row));
    }
    return packet;
}
