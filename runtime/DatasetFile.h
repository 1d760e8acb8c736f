#pragma once
// The binary file of a client dataset ("temp.cds", "temp2.cds", "Tarnvik.dat"): field
// definitions and rows. The format is documented in docs/dataset-file-format.md.

#include "DataPacket.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace DatasetFile {

// Writes the whole packet, creating or replacing the file.
// Fails with EFCreateError "Cannot create file "%s". %s".
void save(const std::string& path, const DataPacket& packet);

// Reads a file written by save. A missing or unreadable file fails with EFOpenError
// "Cannot open file "%s". %s"; a file that is cut short or corrupt fails with EReadError
// naming the file and the problem. Never crashes on any input.
DataPacket load(const std::string& path);

// The same on bytes in memory (the fuzz target and the tests use it); errors name "source".
DataPacket parse(const std::string& bytes, const std::string& source);
std::string serialize(const DataPacket& packet);

// Reads a file as load() does, handing over the fields (with the row count) and then each row
// instead of keeping them: a caller that keeps the values its own, more compact way never
// holds the file as values. The row handed over is reused for the next one; the caller may
// move from it. The same errors as load(); a row already handed over stays handed over.
using FieldsVisitor = std::function<void(const std::vector<FieldDesc>& fields, uint32_t rowCount)>;
using RowVisitor = std::function<void(DataRow& row)>;
void read(const std::string& path, const FieldsVisitor& onFields, const RowVisitor& onRow);

// A file written row by row, as the rows come (the report's result as it is fetched), so that
// no more than a buffer's worth of them is ever held. It is written beside `path` under a
// hidden name (".NAME.XXXXXX") and moved over `path` by finish(): a reader never meets it
// half-written, and a failure (a full disk, a fetch that fails) leaves `path` as it was and
// nothing beside it. A writer destroyed before finish() removes what it wrote.
class StreamWriter {
public:
    explicit StreamWriter(std::string path);
    ~StreamWriter();
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    // Starts the file with these fields. Fails with EFCreateError "Cannot create file "%s". %s"
    // naming `path`, or EConvertError for fields no file can hold.
    void begin(const std::vector<FieldDesc>& fields);
    // One row. A write that fails (a full disk) raises EFCreateError naming `path` and the
    // system's reason; a value that does not suit its field, EConvertError; either way the
    // file is gone.
    void add(const DataRow& row);
    // The row count into the header, and the file moved over `path`. EFCreateError on failure.
    void finish();
    uint64_t rowCount() const { return rows_; }

    // Removes the hidden files that writers of `path` left when their process was killed
    // before they could remove them (regular files of this writer's name pattern only).
    static void removeAbandoned(const std::string& path);

private:
    void flush();
    [[noreturn]] void createFailed(int error);
    void abandon() noexcept;

    std::string path_;
    std::string aside_;
    int fd_ = -1;
    std::vector<FieldDesc> fields_;
    uint64_t rows_ = 0;
    std::string buffer_;
};

}
