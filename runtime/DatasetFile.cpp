/*
 * Encodes a DataPacket as a binary dataset file and reads it back. Writer appends little-endian
 * integers to a string; Reader decodes them from a string in memory or from a file descriptor read
 * in blocks of at least a megabyte, and throws EReadError when the bytes break any rule. serialize
 * and save write a whole packet at once, while StreamWriter writes the header and field
 * descriptions to a hidden file beside the target, appends rows as they come, patches the row
 * count into the header in finish() and renames the file into place. parse, load and read all go
 * through visitFile, which checks the header, the field descriptions and each null map before it
 * hands a row to a callback.
 */
#include "DatasetFile.h"

#include "Exception.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <strings.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DatasetFile {

namespace {

// Byte layout: docs/dataset-file-format.md. Keep the two in step.
constexpr char kMagic[8] = {'C', 'P', 'D', 'S', '\r', '\n', '\x1a', '\n'};
// The writer stamps this version, and visitFile rejects any other.
constexpr uint16_t kVersion = 1;

// Limits that a sane file never reaches; they keep a corrupt count from driving a huge
// allocation or loop before the reader notices that the bytes are not there.
constexpr uint32_t kMaxFields = 4096;
constexpr uint16_t kMaxNameBytes = 1024;
// Keeps a size read from the file within the positive range of int, to which visitFile casts it.
constexpr uint32_t kMaxFieldSize = 0x7fffffff;
// openForReading refuses larger files before reading a single byte.
constexpr uint64_t kMaxFileBytes = uint64_t(1) << 31;
// A null costs one bit in the file but a whole value in memory; this bounds what a small file
// of null rows can make the reader allocate.
constexpr uint64_t kMaxValues = uint64_t(1) << 24;

// These bytes are stored in files, so renumbering a code would make existing files read back with
// other types.
enum TypeCode : uint8_t {
    CodeString = 1,
    CodeInteger = 2,
    CodeLargeInt = 3,
    CodeFloat = 4,
    CodeDate = 5,
    CodeDateTime = 6,
    CodeMemo = 7,
    CodeBlob = 8,
};

constexpr uint8_t kFlagRequired = 0x01;

// 0 is no TypeCode, so typeFromCode rejects it.
uint8_t typeCode(FieldType type)
{
    switch (type) {
    case FieldType::String: return CodeString;
    case FieldType::Integer: return CodeInteger;
    case FieldType::LargeInt: return CodeLargeInt;
    case FieldType::Float: return CodeFloat;
    case FieldType::Date: return CodeDate;
    case FieldType::DateTime: return CodeDateTime;
    case FieldType::Memo: return CodeMemo;
    case FieldType::Blob: return CodeBlob;
    }
    return 0;
}

bool typeFromCode(uint8_t code, FieldType& type)
{
    switch (code) {
    case CodeString: type = FieldType::String; return true;
    case CodeInteger: type = FieldType::Integer; return true;
    case CodeLargeInt: type = FieldType::LargeInt; return true;
    case CodeFloat: type = FieldType::Float; return true;
    case CodeDate: type = FieldType::Date; return true;
    case CodeDateTime: type = FieldType::DateTime; return true;
    case CodeMemo: type = FieldType::Memo; return true;
    case CodeBlob: type = FieldType::Blob; return true;
    }
    return false;
}

// How a value is laid out: Bytes as a u32 length followed by that many bytes, Int64 as eight
// little-endian bytes, Double as the eight bytes of the double's bit pattern.
enum class Storage { Bytes, Int64, Double };

// Date and DateTime share Double storage with Float, so they round-trip as their numeric value.
Storage storageOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob: return Storage::Bytes;
    case FieldType::Integer:
    case FieldType::LargeInt: return Storage::Int64;
    case FieldType::Float:
    case FieldType::Date:
    case FieldType::DateTime: return Storage::Double;
    }
    return Storage::Bytes;
}

// Appends everything to one growing string; take() hands it over by move.
class Writer {
public:
    void bytes(const void* data, size_t size) { out_.append(static_cast<const char*>(data), size); }
    void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) { unsigned_le(v, 2); }
    void u32(uint32_t v) { unsigned_le(v, 4); }
    void u64(uint64_t v) { unsigned_le(v, 8); }
    std::string take() { return std::move(out_); }
    size_t size() const { return out_.size(); }
    const char* data() const { return out_.data(); }
    void clear() { out_.clear(); }

private:
    // Least significant byte first: u16(0x0102) appends 0x02 and then 0x01.
    void unsigned_le(uint64_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    std::string out_;
};

// Bytes in memory, or a file read a block at a time (a result of a million rows is never held
// as its file's bytes and as its values at once).
class Reader {
public:
    // Nothing is copied: memory_ points into `data`, so that string must outlive the Reader.
    Reader(const std::string& data, const std::string& source)
        : source_(source), total_(data.size()), memory_(data.data())
    {
    }
    // The Reader does not own fd; total is the size measured beforehand and is the only end it
    // trusts.
    Reader(int fd, uint64_t total, const std::string& source) : source_(source), total_(total), fd_(fd) {}

    // pos_ never passes total_, because every advance is checked against remaining() first.
    size_t remaining() const { return total_ - pos_; }

    // Always throws, naming the byte position reached so far.
    [[noreturn]] void fail(const std::string& problem) const
    {
        throw EReadError("Dataset file \"" + source_ + "\" is not valid: " + problem + " (at byte " +
                         std::to_string(pos_) + ")");
    }

    void need(uint64_t size, const char* what) const
    {
        if (size > remaining())
            fail(std::string("the file is cut short in ") + what);
    }

    // Mirrors Writer::unsigned_le: the bytes 0x02 0x01 give 0x0102.
    uint64_t unsignedLe(int size, const char* what)
    {
        need(size, what);
        const char* data = at(size, what);
        uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= uint64_t(static_cast<unsigned char>(data[i])) << (8 * i);
        pos_ += size;
        return v;
    }
    uint8_t u8(const char* what) { return static_cast<uint8_t>(unsignedLe(1, what)); }
    uint16_t u16(const char* what) { return static_cast<uint16_t>(unsignedLe(2, what)); }
    uint32_t u32(const char* what) { return static_cast<uint32_t>(unsignedLe(4, what)); }
    uint64_t u64(const char* what) { return unsignedLe(8, what); }

    std::string bytes(uint64_t size, const char* what)
    {
        need(size, what);
        std::string out(at(size, what), size);
        pos_ += size;
        return out;
    }

    // The next bytes, without moving on; fewer when the file ends before.
    std::string peek(uint64_t size)
    {
        // Clamped so at() is never asked for more than the file holds; visitFile then sees a short
        // string and reports the missing signature.
        size = std::min<uint64_t>(size, remaining());
        return std::string(at(size, "the signature"), size);
    }

private:
    // `size` bytes from the current position; `need` has checked that the file holds them.
    const char* at(uint64_t size, const char* what)
    {
        // In memory the whole input is already at hand, and need() has bounded the access.
        if (memory_)
            return memory_ + pos_;
        // Refills only when the requested span runs past the buffered bytes; otherwise the pointer
        // comes straight from the buffer.
        if (pos_ + size > bufferStart_ + buffer_.size()) {
            // Bytes before pos_ are already consumed and are dropped, so the buffer starts at the
            // current position.
            buffer_.erase(0, pos_ - bufferStart_);
            bufferStart_ = pos_;
            // At least a megabyte per refill, or the whole request when it is larger (a long text
            // value), so most reads are served from memory.
            const uint64_t wanted = std::max<uint64_t>(size, 1u << 20);
            char chunk[65536];
            while (buffer_.size() < wanted && bufferStart_ + buffer_.size() < total_) {
                const ssize_t got = ::read(fd_, chunk, sizeof chunk);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    throw EReadError("Dataset file \"" + source_ + "\" could not be read: " + std::strerror(errno));
                // The file ended earlier than total_ said; the check below then fails unless the
                // request is already covered.
                if (got == 0)
                    break;
                buffer_.append(chunk, size_t(got));
            }
            // Since bufferStart_ now equals pos_, the request is covered exactly when the buffer
            // holds `size` bytes.
            if (buffer_.size() < size)
                fail(std::string("the file is cut short in ") + what);
        }
        return buffer_.data() + (pos_ - bufferStart_);
    }

    // A reference: read() keeps the string in a local that outlives the Reader.
    const std::string& source_;
    uint64_t total_;
    const char* memory_ = nullptr;
    int fd_ = -1;
    std::string buffer_;
    uint64_t bufferStart_ = 0;
    uint64_t pos_ = 0;
};

// Used for messages; when the path cannot be made absolute, the given one is shown as it is.
std::string absolutePath(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// File names are matched without regard to letter case on the system the files come from
// ("Tarnvik.dat" and "Tarnvik.Dat" name one file). When the exact name does not exist, the
// directory is searched for the one entry whose name differs only in ASCII case.
std::string caseInsensitiveMatch(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path wanted(path);
    // A bare name is searched in the current directory.
    fs::path dir = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    std::string name = wanted.filename().string();
    std::set<std::string> matches;
    std::error_code ec;
    // An error while listing ends the search quietly; the caller then reports the original ENOENT.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (strcasecmp(candidate.c_str(), name.c_str()) == 0)
            matches.insert(it->path().string());
    }
    // Several spellings of one name: take the first in byte order, so the choice is stable.
    return matches.empty() ? std::string() : *matches.begin();
}

// Opens a dataset file (found by name regardless of letter case) and gives its size.
int openForReading(const std::string& path, uint64_t& size)
{
    // Always throws; the message names the absolute path and the system's error text.
    auto openFailed = [&](int error) {
        throw EFOpenError(formatMessage(Msg::CannotOpenFile, absolutePath(path), std::strerror(error)));
    };
    std::string actual = path;
    int fd = ::open(actual.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a missing name starts the case-insensitive search; other failures, such as EACCES, are
    // reported as they are.
    if (fd < 0 && errno == ENOENT) {
        std::string other = caseInsensitiveMatch(path);
        if (!other.empty()) {
            actual = other;
            fd = ::open(actual.c_str(), O_RDONLY | O_CLOEXEC);
        } else {
            // Set again because the directory scan may have changed errno.
            errno = ENOENT;
        }
    }
    if (fd < 0)
        openFailed(errno);

    struct stat info {};
    // A directory opens read-only without error but holds no dataset, so it is reported as EISDIR;
    // when fstat itself fails, info stays zeroed and its errno is reported.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        openFailed(error);
    }
    // Checked before any byte is read, which keeps Reader's total within kMaxFileBytes.
    if (uint64_t(info.st_size) > kMaxFileBytes) {
        ::close(fd);
        throw EReadError("Dataset file \"" + absolutePath(path) + "\" is not valid: the file is too large");
    }
    size = uint64_t(info.st_size);
    return fd;
}

// Closes the descriptor however the reading ends.
struct FileCloser {
    int fd;
    // Runs even when visitFile throws, so a corrupt file still has its descriptor closed.
    ~FileCloser() { ::close(fd); }
};

// Called for non-null values only; the row's null map accounts for the rest.
void writeValue(Writer& out, const FieldDesc& field, const Variant& value)
{
    switch (storageOf(field.type)) {
    case Storage::Bytes: {
        std::string text = value.asString();
        // The length is stored as a u32, so longer text cannot be written.
        if (text.size() > 0xffffffffu)
            throw EConvertError("Value of field '" + field.name + "' is too long to be saved");
        out.u32(static_cast<uint32_t>(text.size()));
        out.bytes(text.data(), text.size());
        break;
    }
    case Storage::Int64:
        // A negative integer is stored as its two's-complement bits and cast back on reading: -1
        // is written as eight 0xff bytes.
        out.u64(static_cast<uint64_t>(value.asInteger()));
        break;
    case Storage::Double: {
        double number = value.asDouble();
        uint64_t bits;
        // memcpy carries the exact bit pattern; a numeric cast would round the value.
        std::memcpy(&bits, &number, sizeof bits);
        out.u64(bits);
        break;
    }
    }
}

Variant readValue(Reader& in, const FieldDesc& field)
{
    switch (storageOf(field.type)) {
    case Storage::Bytes: {
        // bytes() checks the declared length against the remaining bytes before it allocates
        // anything.
        uint32_t length = in.u32("a value's length");
        return Variant(in.bytes(length, "a text value"));
    }
    case Storage::Int64:
        return Variant(static_cast<int64_t>(in.u64("an integer value")));
    case Storage::Double: {
        uint64_t bits = in.u64("a number value");
        double number;
        std::memcpy(&number, &bits, sizeof number);
        return Variant(number);
    }
    }
    return Variant();
}

}

namespace {

// The writing side of kMaxFields, so no file is produced whose field count visitFile would refuse.
void checkFieldCount(size_t count)
{
    if (count > kMaxFields)
        throw EConvertError("A dataset file holds at most " + std::to_string(kMaxFields) + " fields");
}

// rows is checked against 32 bits first, so rows * fields (fields at most kMaxFields) cannot
// overflow; 5,000,000 rows of 4 fields make 20,000,000 values and are refused.
void checkValueCount(uint64_t rows, size_t fields)
{
    if (rows > 0xffffffffu)
        throw EConvertError("A dataset file holds at most 4294967295 rows");
    if (rows * fields > kMaxValues)
        throw EConvertError("A dataset file holds at most " + std::to_string(kMaxValues) + " values");
}

// Signature (8 bytes), version (2), zero flags (2), field count (4) and row count (4): 8 + 2 + 2 +
// 4 puts the row count at byte 16, which kRowCountOffset must match.
void writeHeader(Writer& out, size_t fieldCount, uint32_t rowCount)
{
    out.bytes(kMagic, sizeof kMagic);
    out.u16(kVersion);
    out.u16(0);
    out.u32(static_cast<uint32_t>(fieldCount));
    out.u32(rowCount);
}

// The row count's place in the header.
constexpr off_t kRowCountOffset = 16;

void writeFields(Writer& out, const std::vector<FieldDesc>& fields)
{
    for (const FieldDesc& field : fields) {
        // The name length limits are those visitFile applies when reading.
        if (field.name.empty() || field.name.size() > kMaxNameBytes)
            throw EConvertError("Field name '" + field.name + "' cannot be saved");
        if (field.size < 0)
            throw EConvertError("Field '" + field.name + "' has a negative size");
        out.u16(static_cast<uint16_t>(field.name.size()));
        out.bytes(field.name.data(), field.name.size());
        out.u8(typeCode(field.type));
        out.u8(field.required ? kFlagRequired : 0);
        out.u32(static_cast<uint32_t>(field.size));
    }
}

// A row is a null map of one bit per field, low bit first, followed by the values of the non-null
// fields only; with 10 fields where fields 0 and 9 are null, the map is the two bytes 0x01 0x02.
void writeRow(Writer& out, const std::vector<FieldDesc>& fields, const DataRow& row)
{
    const size_t fieldCount = fields.size();
    const size_t bitmapBytes = (fieldCount + 7) / 8;
    // Sized for kMaxFields; serialize and StreamWriter::begin check the field count before rows
    // are written.
    char bitmap[kMaxFields / 8]{};
    for (size_t i = 0; i < fieldCount; ++i)
        if (i >= row.size() || row[i].isNull())
            bitmap[i / 8] = static_cast<char>(bitmap[i / 8] | (1 << (i % 8)));
    out.bytes(bitmap, bitmapBytes);
    for (size_t i = 0; i < fieldCount && i < row.size(); ++i)
        if (!row[i].isNull())
            writeValue(out, fields[i], row[i]);
}

}

// The limits are checked before any encoding, so a packet over them fails at once.
std::string serialize(const DataPacket& packet)
{
    checkFieldCount(packet.fields.size());
    checkValueCount(packet.rows.size(), packet.fields.size());
    Writer out;
    writeHeader(out, packet.fields.size(), static_cast<uint32_t>(packet.rows.size()));
    writeFields(out, packet.fields);
    for (const DataRow& row : packet.rows)
        writeRow(out, packet.fields, row);
    return out.take();
}

namespace {

void visitFile(Reader& in, const FieldsVisitor& onFields, const RowVisitor& onRow)
{
    // Checked without consuming, so a short or foreign file gets the signature message and not a
    // generic cut-short one.
    if (in.remaining() < sizeof kMagic || in.peek(sizeof kMagic) != std::string(kMagic, sizeof kMagic))
        in.fail("it does not start with the dataset file signature");
    in.bytes(sizeof kMagic, "the signature");
    uint16_t version = in.u16("the header");
    if (version != kVersion)
        in.fail("format version " + std::to_string(version) + " is not supported");
    // No flags are defined, so any set flag is refused.
    if (in.u16("the header") != 0)
        in.fail("unknown header flags");
    uint32_t fieldCount = in.u32("the header");
    if (fieldCount > kMaxFields)
        in.fail("the field count " + std::to_string(fieldCount) + " is too large");
    uint32_t rowCount = in.u32("the header");
    // Without fields a row has an empty null map and takes no bytes, so the size test below could
    // not bound such a row count.
    if (fieldCount == 0 && rowCount != 0)
        in.fail("rows without fields");
    // 20,000 rows of 1,000 fields make 20,000,000 values, above kMaxValues, and are refused before
    // anything is allocated.
    if (uint64_t(rowCount) * fieldCount > kMaxValues)
        in.fail(std::to_string(rowCount) + " rows of " + std::to_string(fieldCount) + " fields are too many values");

    std::vector<FieldDesc> fields;
    fields.reserve(fieldCount); // bounded by kMaxFields
    std::set<std::string> names;
    for (uint32_t i = 0; i < fieldCount; ++i) {
        uint16_t nameLength = in.u16("a field definition");
        if (nameLength == 0 || nameLength > kMaxNameBytes)
            in.fail("field " + std::to_string(i + 1) + " has a name of " + std::to_string(nameLength) + " bytes");
        FieldDesc field;
        field.name = in.bytes(nameLength, "a field name");
        // A NUL inside a name is refused.
        if (field.name.find('\0') != std::string::npos)
            in.fail("field " + std::to_string(i + 1) + " has a NUL byte in its name");
        uint8_t code = in.u8("a field definition");
        if (!typeFromCode(code, field.type))
            in.fail("field '" + field.name + "' has the unknown type code " + std::to_string(code));
        uint8_t flags = in.u8("a field definition");
        if (flags & ~kFlagRequired)
            in.fail("field '" + field.name + "' has unknown flags");
        field.required = (flags & kFlagRequired) != 0;
        uint32_t size = in.u32("a field definition");
        if (size > kMaxFieldSize)
            in.fail("field '" + field.name + "' has the size " + std::to_string(size));
        field.size = static_cast<int>(size);
        // Field names must be unique; the second occurrence fails.
        if (!names.insert(field.name).second)
            in.fail("the field name '" + field.name + "' appears twice");
        fields.push_back(std::move(field));
    }

    const size_t bitmapBytes = (fieldCount + 7) / 8;
    // Every row takes at least its null map, so the count cannot exceed what the bytes hold.
    if (fieldCount > 0 && uint64_t(rowCount) * bitmapBytes > in.remaining())
        in.fail("the file is cut short: " + std::to_string(rowCount) + " rows announced");
    // With 3 fields the last map byte may use bits 0 to 2 only: 0xff << 3 truncates to 0xf8, and a
    // row with any of those bits set is refused.
    const unsigned char unusedBits =
        fieldCount % 8 == 0 ? 0 : static_cast<unsigned char>(0xff << (fieldCount % 8));

    // onFields gets the fields and the announced row count before any row is read.
    onFields(fields, rowCount);
    // One row buffer serves every row: onRow may move from it, because assign refills it each
    // time.
    DataRow row(fieldCount);
    for (uint32_t r = 0; r < rowCount; ++r) {
        std::string bitmap = in.bytes(bitmapBytes, "a row's null map");
        if (bitmapBytes > 0 && (static_cast<unsigned char>(bitmap.back()) & unusedBits) != 0)
            in.fail("row " + std::to_string(r + 1) + " has a bad null map");
        row.assign(fieldCount, Variant());
        for (uint32_t i = 0; i < fieldCount; ++i) {
            bool isNull = (static_cast<unsigned char>(bitmap[i / 8]) >> (i % 8)) & 1;
            if (!isNull)
                row[i] = readValue(in, fields[i]);
        }
        onRow(row);
    }
    // The row count must account for every byte; trailing bytes make the file invalid.
    if (in.remaining() != 0)
        in.fail("unexpected data after the last row");
}

}

// Runs the checks of load on bytes already in memory; source only names the input in messages.
DataPacket parse(const std::string& bytes, const std::string& source)
{
    DataPacket packet;
    Reader in(bytes, source);
    visitFile(
        in,
        [&packet](const std::vector<FieldDesc>& fields, uint32_t) { packet.fields = fields; },
        [&packet](DataRow& row) { packet.rows.push_back(std::move(row)); });
    return packet;
}

// Writes straight to path, truncating it, whereas StreamWriter writes beside it and renames.
void save(const std::string& path, const DataPacket& packet)
{
    // Everything is encoded first: a value that cannot be written leaves the old file alone.
    const std::string data = serialize(packet);
    auto createFailed = [&](int error) {
        throw EFCreateError(formatMessage(Msg::CannotCreateFile, absolutePath(path), std::strerror(error)));
    };
    // 0666 is reduced by the process's umask, as for any created file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        createFailed(errno);
    size_t written = 0;
    while (written < data.size()) {
        ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes makes no progress; it is reported as EIO so the loop cannot spin.
        if (n <= 0) {
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            // A half-written file would be read back as corrupt; better none at all.
            ::unlink(path.c_str());
            createFailed(error);
        }
        written += size_t(n);
    }
    // A write error can surface only at close; the file is removed in that case too.
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(path.c_str());
        createFailed(error);
    }
}

// Collects every row in memory; read() hands rows over one at a time without keeping them.
DataPacket load(const std::string& path)
{
    DataPacket packet;
    read(
        path, [&packet](const std::vector<FieldDesc>& fields, uint32_t) { packet.fields = fields; },
        [&packet](DataRow& row) { packet.rows.push_back(std::move(row)); });
    return packet;
}

void read(const std::string& path, const FieldsVisitor& onFields, const RowVisitor& onRow)
{
    uint64_t size = 0;
    // Opened first, so a missing or unreadable file is reported before anything else; FileCloser
    // closes it on every way out.
    const FileCloser file{openForReading(path, size)};
    const std::string source = absolutePath(path);
    Reader in(file.fd, size, source);
    visitFile(in, onFields, onRow);
}

StreamWriter::StreamWriter(std::string path) : path_(std::move(path)) {}

// A writer dropped before finish() removes its hidden file.
StreamWriter::~StreamWriter()
{
    abandon();
}

// Cleans up before throwing, so a failed write leaves no hidden file behind.
void StreamWriter::createFailed(int error)
{
    abandon();
    throw EFCreateError(formatMessage(Msg::CannotCreateFile, absolutePath(path_), std::strerror(error)));
}

// Touches only the hidden file, never path_; with fd_ at -1 and aside_ empty, another call does
// nothing.
void StreamWriter::abandon() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!aside_.empty())
        ::unlink(aside_.c_str());
    aside_.clear();
    buffer_.clear();
}

// Removes hidden files named as begin() makes them: for "out.dat", ".out.dat." followed by six
// letters or digits.
void StreamWriter::removeAbandoned(const std::string& path)
{
    const std::filesystem::path target(path);
    const std::string prefix = "." + target.filename().string() + ".";
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // mkostemp's six letters and digits after the hidden name.
        const bool ours = name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0
            && std::all_of(name.begin() + prefix.size(), name.end(),
                           [](unsigned char c) { return std::isalnum(c) != 0; });
        std::error_code kind;
        // Only regular files are removed, never symlinks.
        if (ours && it->is_regular_file(kind) && !it->is_symlink(kind))
            ::unlink(it->path().c_str());
    }
}

// Starts over: any earlier unfinished output is abandoned first. The hidden file sits beside the
// target, so the final rename stays within one directory.
void StreamWriter::begin(const std::vector<FieldDesc>& fields)
{
    abandon();
    checkFieldCount(fields.size());
    fields_ = fields;
    rows_ = 0;

    const std::filesystem::path target(path_);
    std::string pattern = (target.has_parent_path() ? target.parent_path().string() + "/" : std::string()) + "." +
                          target.filename().string() + ".XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        createFailed(errno);
    aside_ = pattern;
    // As a file made by save() is: readable and writable as the user's file mask allows.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);

    Writer out;
    // The row count is 0 for now; finish() patches it.
    writeHeader(out, fields_.size(), 0);
    writeFields(out, fields_);
    buffer_ = out.take();
    flush();
}

// Rows are buffered and written in blocks of about a megabyte.
void StreamWriter::add(const DataRow& row)
{
    if (fd_ < 0)
        throw EInvalidOp("Dataset file \"" + path_ + "\": a row before the fields");
    // Checked before the row is encoded, so the 32-bit count that finish() writes and kMaxValues
    // both hold.
    checkValueCount(rows_ + 1, fields_.size());
    Writer out;
    writeRow(out, fields_, row);
    buffer_ += out.take();
    ++rows_;
    if (buffer_.size() >= (1u << 20))
        flush();
}

void StreamWriter::flush()
{
    size_t written = 0;
    while (written < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // createFailed abandons the hidden file and throws.
        if (n <= 0)
            createFailed(n < 0 ? errno : EIO);
        written += size_t(n);
    }
    buffer_.clear();
}

void StreamWriter::finish()
{
    if (fd_ < 0)
        throw EInvalidOp("Dataset file \"" + path_ + "\": finished before its fields");
    flush();
    // The row count goes into the header once it is known.
    unsigned char count[4];
    // Little-endian, as Writer writes the other header fields.
    for (int i = 0; i < 4; ++i)
        count[i] = static_cast<unsigned char>((rows_ >> (8 * i)) & 0xff);
    // pwrite writes the 4 bytes at offset 16 without moving the file position.
    if (::pwrite(fd_, count, sizeof count, kRowCountOffset) != static_cast<ssize_t>(sizeof count))
        createFailed(errno ? errno : EIO);
    // fd_ is cleared before close, so createFailed's abandon() cannot close the descriptor twice
    // but still removes the hidden file.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        createFailed(errno);
    // The rename replaces any file at path_ in one step; until then readers see the old file.
    if (::rename(aside_.c_str(), path_.c_str()) != 0)
        createFailed(errno);
    // Cleared so a later abandon() has no file to remove.
    aside_.clear();
}

}
