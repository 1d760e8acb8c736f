/*
 * Keeps an XSQLDA descriptor together with the buffers and null indicators its entries point into,
 * for a statement's output columns or its input parameters. For output, allocateColumns first
 * turns the newer types into Firebird 3 forms and then gives each column a buffer. fieldDescs maps
 * the described types to field types, and readRow turns each fetched row into Variants, reading
 * blobs through a BlobReader. For input, bind rebuilds the buffers from the parameter values.
 * resize discards every buffer, so allocateColumns or bind must follow it.
 */
#include "FbSqlda.h"

#include "FbClientLibrary.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

// The types of Firebird 4 and later. A client library of that version describes them when the
// server sends them (a server that was not asked for their older forms); this program's own
// ibase.h is Firebird 3's.
#ifndef SQL_INT128
#define SQL_INT128 32752
#endif
#ifndef SQL_DEC16
#define SQL_DEC16 32760
#endif
#ifndef SQL_DEC34
#define SQL_DEC34 32762
#endif
#ifndef SQL_TIMESTAMP_TZ
#define SQL_TIMESTAMP_TZ 32754
#endif
#ifndef SQL_TIME_TZ
#define SQL_TIME_TZ 32756
#endif
#ifndef SQL_TIMESTAMP_TZ_EX
#define SQL_TIMESTAMP_TZ_EX 32748
#endif
#ifndef SQL_TIME_TZ_EX
#define SQL_TIME_TZ_EX 32750
#endif

namespace {
// ISC dates count days from 1858-11-17; the data layer counts from 1899-12-30.
constexpr double kDateOffset = 15018.0;
// ISC_TIME counts ISC_TIME_SECONDS_PRECISION units per second, so dividing by this gives a
// fraction of a day: half this count, noon, becomes 0.5.
constexpr double kTimeUnitsPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;

// A scaled integer divided by the power of ten gives the double nearest to the decimal value,
// as the server's own conversion does (10^n is exact in a double up to n = 22); multiplying by
// 10^-n, which no double holds exactly, misses it for many values (0.35 would come out
// 0.35000000000000003).
double scaled(int64_t value, short scale)
{
    // For example, 12345 at scale -2 gives 12345 / 100 = 123.45, and a positive scale multiplies,
    // so 7 at scale 2 gives 700.
    if (scale < 0)
        return static_cast<double>(value) / std::pow(10.0, -scale);
    return static_cast<double>(value) * std::pow(10.0, scale);
}

FieldType fieldTypeOf(const XSQLVAR& var)
{
    // The low bit of sqltype, the nullable flag, is masked off. A scaled integer column is Float,
    // matching the double readRow makes of it. A BOOLEAN is Integer, read as 0 or 1. Blob subtype
    // 1 is Memo, and any unknown type is Blob.
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
    case SQL_VARYING: return FieldType::String;
    case SQL_SHORT:
    case SQL_LONG: return var.sqlscale ? FieldType::Float : FieldType::Integer;
    case SQL_INT64: return var.sqlscale ? FieldType::Float : FieldType::LargeInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Float;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP: return FieldType::DateTime;
    case SQL_BLOB: return var.sqlsubtype == 1 ? FieldType::Memo : FieldType::Blob;
    case SQL_BOOLEAN: return FieldType::Integer;
    default: return FieldType::Blob;
    }
}

// Reads the whole blob in segments of up to 32 KB, or only its first maxBytes bytes when maxBytes
// is not negative. An isc_segment status means only part of a segment fit in the buffer, so that
// data is kept and reading goes on. Any other nonzero result stops the loop, and isc_segstr_eof at
// the end is one of these. With maxBytes 100, a first 32768-byte segment is cut to 100 bytes.
bool readBlob(ISC_QUAD id, const FbSqlda::BlobReader& reader, std::string& out, std::string& error)
{
    ISC_STATUS_ARRAY status{};
    isc_blob_handle blob = 0;
    if (reader.client->openBlob(status, reader.db, reader.tr, &blob, &id, 0, nullptr)) {
        error = reader.client->errorText(status);
        return false;
    }
    out.clear();
    char segment[32768];
    for (;;) {
        unsigned short length = 0;
        ISC_STATUS result = reader.client->getSegment(status, &blob, &length, sizeof segment, segment);
        if (result && status[1] != isc_segment)
            break;
        out.append(segment, length);
        if (reader.maxBytes >= 0 && static_cast<long long>(out.size()) >= reader.maxBytes) {
            out.resize(static_cast<size_t>(reader.maxBytes));
            break;
        }
    }
    // The read succeeds on a clean status, an unfinished segment, the end of the blob or a stop at
    // the cap. The blob is then closed with its own status, so closing cannot change that result.
    bool ok = status[1] == 0 || status[1] == isc_segment || status[1] == isc_segstr_eof
        || (reader.maxBytes >= 0 && static_cast<long long>(out.size()) >= reader.maxBytes);
    if (!ok)
        error = reader.client->errorText(status);
    ISC_STATUS_ARRAY closeStatus{};
    reader.client->closeBlob(closeStatus, &blob);
    return ok;
}
}

FbSqlda::FbSqlda(int capacity)
{
    resize(capacity);
}

void FbSqlda::resize(int capacity)
{
    // At least one entry is allocated. The descriptor is zeroed, so each sqldata and sqlind stays
    // null until allocateColumns or bind sets it.
    if (capacity < 1)
        capacity = 1;
    auto* raw = static_cast<XSQLDA*>(::operator new(XSQLDA_LENGTH(capacity)));
    std::memset(raw, 0, XSQLDA_LENGTH(capacity));
    raw->version = SQLDA_VERSION1;
    raw->sqln = static_cast<ISC_SHORT>(capacity);
    sqlda_.reset(raw);
    buffers_.clear();
    indicators_.clear();
}

void FbSqlda::asFirebird3Type(XSQLVAR& var)
{
    // The client library converts a column to the type asked for in its place: the newer
    // types arrive in the forms the data layer reads. A 128-bit integer (NUMERIC(38), a SUM
    // of a NUMERIC column) and a decimal float become doubles, as the server's own legacy
    // binding gives them; a time with its zone becomes the time in the session's zone.
    const short nullable = var.sqltype & 1;
    switch (var.sqltype & ~1) {
    case SQL_INT128:
    case SQL_DEC16:
    case SQL_DEC34:
        var.sqltype = static_cast<ISC_SHORT>(SQL_DOUBLE | nullable);
        var.sqllen = sizeof(double);
        var.sqlscale = 0;
        break;
    case SQL_TIMESTAMP_TZ:
    case SQL_TIMESTAMP_TZ_EX:
        var.sqltype = static_cast<ISC_SHORT>(SQL_TIMESTAMP | nullable);
        var.sqllen = sizeof(ISC_TIMESTAMP);
        break;
    case SQL_TIME_TZ:
    case SQL_TIME_TZ_EX:
        var.sqltype = static_cast<ISC_SHORT>(SQL_TYPE_TIME | nullable);
        var.sqllen = sizeof(ISC_TIME);
        break;
    default:
        break;
    }
}

void FbSqlda::allocateColumns()
{
    const int n = count();
    // Both vectors are sized before any address is taken, so the pointers each XSQLVAR holds stay
    // valid until the next resize, bind or allocateColumns.
    buffers_.assign(n, {});
    indicators_.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& var = sqlda_->sqlvar[i];
        asFirebird3Type(var);
        size_t size = var.sqllen;
        // A VARCHAR's text follows a two-byte length: VARCHAR(10) needs 12 bytes, so its buffer
        // gets max(12, 8) + 8 = 20.
        if ((var.sqltype & ~1) == SQL_VARYING)
            size += sizeof(short);
        // Room for any scalar type, aligned for the widest one.
        buffers_[i].assign(std::max<size_t>(size, sizeof(double)) + 8, 0);
        var.sqldata = buffers_[i].data();
        var.sqlind = &indicators_[i];
    }
}

std::vector<FieldDesc> FbSqlda::fieldDescs(bool) const
{
    std::vector<FieldDesc> fields;
    fields.reserve(count());
    for (int i = 0; i < count(); ++i) {
        const XSQLVAR& var = sqlda_->sqlvar[i];
        FieldDesc field;
        field.name.assign(var.aliasname, var.aliasname_length);
        field.type = fieldTypeOf(var);
        // A column is required when its nullable bit is clear. Only strings report a size, which
        // is sqllen in bytes.
        field.size = field.type == FieldType::String ? var.sqllen : 0;
        field.required = (var.sqltype & 1) == 0;
        fields.push_back(std::move(field));
    }
    return fields;
}

bool FbSqlda::bind(const DbxParams& params, std::string& error)
{
    const int n = count();
    // The values must match the described parameters one to one. Each is sent as nullable TEXT or
    // DOUBLE with scale 0, in the value's own form, whatever type the parameter was declared with.
    if (static_cast<int>(params.size()) != n) {
        error = "The statement has " + std::to_string(n) + " parameters but "
            + std::to_string(params.size()) + " values were given";
        return false;
    }
    indicators_.assign(n, 0);
    buffers_.assign(n, {});
    for (int i = 0; i < n; ++i) {
        XSQLVAR& var = sqlda_->sqlvar[i];
        const DbxParam& param = params[i];
        var.sqlind = &indicators_[i];
        var.sqlscale = 0;
        var.sqlsubtype = 0;
        switch (param.kind) {
        case DbxParam::Kind::Null:
            // A negative indicator marks NULL, and the one-byte buffer keeps sqldata from being
            // null.
            indicators_[i] = -1;
            var.sqltype = SQL_TEXT | 1;
            var.sqllen = 0;
            buffers_[i].assign(1, 0);
            var.sqldata = buffers_[i].data();
            break;
        case DbxParam::Kind::Text:
            // sqllen is an ISC_SHORT, so text longer than 32767 bytes cannot be described; it is
            // rejected before any buffer is built.
            if (param.text.size() > static_cast<size_t>(std::numeric_limits<ISC_SHORT>::max())) {
                error = "Parameter value of " + std::to_string(param.text.size())
                    + " bytes is too long (32767 at most)";
                return false;
            }
            var.sqltype = SQL_TEXT | 1;
            var.sqllen = static_cast<ISC_SHORT>(param.text.size());
            buffers_[i].assign(param.text.begin(), param.text.end());
            buffers_[i].push_back(0);
            var.sqldata = buffers_[i].data();
            break;
        case DbxParam::Kind::Double:
            var.sqltype = SQL_DOUBLE | 1;
            var.sqllen = sizeof(double);
            buffers_[i].assign(sizeof(double), 0);
            std::memcpy(buffers_[i].data(), &param.number, sizeof(double));
            var.sqldata = buffers_[i].data();
            break;
        }
    }
    return true;
}

bool FbSqlda::readRow(DataRow& row, bool trimChar, const BlobReader& blobs, std::string& error)
{
    const int n = count();
    row.clear();
    row.reserve(n);
    for (int i = 0; i < n; ++i) {
        const XSQLVAR& var = sqlda_->sqlvar[i];
        // Only a nullable column's indicator is looked at, and a negative one gives an empty
        // Variant.
        if ((var.sqltype & 1) && *var.sqlind < 0) {
            row.emplace_back();
            continue;
        }
        const char* data = var.sqldata;
        auto load = [data](auto& value) { std::memcpy(&value, data, sizeof value); };
        switch (var.sqltype & ~1) {
        case SQL_TEXT: {
            std::string text(data, var.sqllen);
            // CHAR values arrive padded with spaces. Trimming turns 'ab   ' into 'ab' and an
            // all-blank value into an empty string.
            if (trimChar) {
                size_t end = text.find_last_not_of(' ');
                text.resize(end == std::string::npos ? 0 : end + 1);
            }
            row.emplace_back(std::move(text));
            break;
        }
        // The first two bytes hold the actual length, and the text follows them.
        case SQL_VARYING: {
            short length = 0;
            load(length);
            row.emplace_back(std::string(data + sizeof(short), static_cast<size_t>(length)));
            break;
        }
        case SQL_SHORT: {
            short value = 0;
            load(value);
            row.push_back(var.sqlscale ? Variant(scaled(value, var.sqlscale)) : Variant(int64_t(value)));
            break;
        }
        case SQL_LONG: {
            ISC_LONG value = 0;
            load(value);
            row.push_back(var.sqlscale ? Variant(scaled(value, var.sqlscale)) : Variant(int64_t(value)));
            break;
        }
        case SQL_INT64: {
            ISC_INT64 value = 0;
            load(value);
            row.push_back(var.sqlscale ? Variant(scaled(value, var.sqlscale)) : Variant(int64_t(value)));
            break;
        }
        case SQL_FLOAT: {
            float value = 0;
            load(value);
            row.emplace_back(static_cast<double>(value));
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double value = 0;
            load(value);
            row.emplace_back(value);
            break;
        }
        // The day count moves from the ISC epoch to the data layer's, so day 15018 becomes 0.0.
        case SQL_TYPE_DATE: {
            ISC_DATE value = 0;
            load(value);
            row.emplace_back(static_cast<double>(value) - kDateOffset);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME value = 0;
            load(value);
            row.emplace_back(static_cast<double>(value) / kTimeUnitsPerDay);
            break;
        }
        // Date and time make one number of days: date 15019 at noon gives 1.5.
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP value{};
            load(value);
            row.emplace_back(static_cast<double>(value.timestamp_date) - kDateOffset
                             + static_cast<double>(value.timestamp_time) / kTimeUnitsPerDay);
            break;
        }
        // Any nonzero byte is true and becomes 1.
        case SQL_BOOLEAN: {
            unsigned char value = 0;
            load(value);
            row.emplace_back(int64_t(value ? 1 : 0));
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id{};
            load(id);
            std::string bytes;
            // A blob that cannot be read ends the whole row with that read's error.
            if (!readBlob(id, blobs, bytes, error))
                return false;
            row.emplace_back(std::move(bytes));
            break;
        }
        default:
            // A type with no case here fails the row, and the error names the type code and the
            // column's alias.
            error = "Unsupported column type " + std::to_string(var.sqltype & ~1) + " in column "
                + std::string(var.aliasname, var.aliasname_length);
            return false;
        }
    }
    return true;
}
