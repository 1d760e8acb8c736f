#pragma once
// The report's rows as the preview and the exports read them: column by column, numbers as
// numbers and each text column's bytes in one block, about the size of the dataset file
// however many rows there are. (A DataPacket keeps every value as a Variant of its own, five
// times the file and more, which a result of a million rows cannot afford.)

#include "DataPacket.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ReportRows {
public:
    ReportRows() = default;
    // The rows of a packet (small reports and tests).
    ReportRows(const DataPacket& packet);
    explicit ReportRows(std::vector<FieldDesc> fields);

    // A dataset file read row by row, never held as values. DatasetFile's errors.
    static ReportRows load(const std::string& path);

    const std::vector<FieldDesc>& fields() const { return fields_; }
    // Index of the field with this name (exact match, then without regard to ASCII case), or -1.
    int indexOf(const std::string& name) const;

    int rowCount() const { return static_cast<int>(rows_); }
    // A row of values of the fields' types (a missing value is a null). A text column takes
    // the value as text, a number column as a number.
    void append(const DataRow& row);
    void reserve(size_t rows);
    // Gives back the room that growing row by row left unused (up to half of each column),
    // once the last row is in; one column at a time, so that it never needs the rows twice.
    void shrinkToFit();

    bool isNull(int row, int column) const;
    // A number column's value (0 for a null); a text column's text read as a number.
    double number(int row, int column) const;
    // A number column's value as an integer (Integer and LargeInt columns keep all 64 bits).
    int64_t integer(int row, int column) const;
    // A text column's bytes (empty for a null).
    std::string_view text(int row, int column) const;
    // The value as a Variant, as the row had it.
    Variant value(int row, int column) const;
    // Whether two rows hold the same value in a column (two nulls are the same).
    bool same(int a, int b, int column) const;

    // The rows as a packet again (tests, tools).
    DataPacket packet() const;

private:
    enum class Storage { Text, Integer, Double };
    struct Column {
        Storage storage = Storage::Text;
        std::vector<double> doubles;
        std::vector<int64_t> integers;
        std::string bytes;            // the texts one after another
        std::vector<uint32_t> ends;   // where each row's text ends in `bytes`
        std::vector<bool> nulls;
    };

    std::vector<FieldDesc> fields_;
    std::vector<Column> columns_;
    size_t rows_ = 0;
};
