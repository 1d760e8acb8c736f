#include "SQLConnection.h"
#include "ServerError.h"
#include "BackgroundFetch.h"

#include "DbxConfig.h"
#include "DriverClients.h"
#include "Exception.h"
#include "ExeDir.h"
#include "IniFile.h"
#include "StatementWorker.h"
#include "Trimmed.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>

namespace {
bool sameKey(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Libraries named without a directory are looked for beside the executable first, then
// through the system's search.
std::string libraryPath(const std::string& name)
{
    if (name.find('/') == std::string::npos) {
        const std::string local = ExeDir::file(name);
        std::error_code ec;
        if (std::filesystem::exists(local, ec))
            return local;
    }
    return name;
}

// "host:path" names a server; a plain path opens the file with the embedded engine, and a
// relative one is taken from the executable's directory, like every other file of the system.
std::string databasePath(const std::string& database)
{
    if (database.find(':') != std::string::npos || database.front() == '/')
        return database;
    return ExeDir::file(database);
}

// The driver's message with the server's codes behind it.
[[noreturn]] void throwServerError(const std::string& message, const IDbxConnection& connection)
{
    throw EServerError(message, connection.lastErrorCodes());
}

[[noreturn]] void databaseError(const std::string& message)
{
    throw EDatabaseError(message);
}
}

std::string TSQLConnection::ParamList::value(const std::string& key) const
{
    for (const auto& [name, value] : entries_)
        if (sameKey(name, key))
            return value;
    return {};
}

bool TSQLConnection::ParamList::contains(const std::string& key) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& entry) { return sameKey(entry.first, key); });
}

void TSQLConnection::ParamList::setValue(const std::string& key, const std::string& value)
{
    for (auto& entry : entries_)
        if (sameKey(entry.first, key)) {
            entry.second = value;
            return;
        }
    entries_.emplace_back(key, value);
}

bool TSQLConnection::ParamList::isTrue(const std::string& value)
{
    std::string text = trimmed(value);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text == "TRUE";
}

TSQLConnection::TSQLConnection(TComponent* owner)
    : TComponent(owner)
{
}

TSQLConnection::~TSQLConnection()
{
    worker_.reset();
    doDisconnect();
}

void TSQLConnection::setKeepWindowsPainted(bool value)
{
    if (value && !worker_)
        worker_ = std::make_unique<StatementWorker>();
    else if (!value)
        worker_.reset();
}

void TSQLConnection::callDriver(const std::function<void()>& call)
{
    // A list still fetching behind the windows gives way: one thread at a time in the client
    // library.
    BackgroundFetch::stopAll();
    if (cancelRequested_)
        throw ERunCancelled("operation was cancelled");
    struct CallInProgress {
        explicit CallInProgress(AttachmentCutter& cutter) : cutter(cutter) { cutter.callBegins(); }
        ~CallInProgress() { cutter.callEnds(); }
        AttachmentCutter& cutter;
    } inProgress(cutter_);
    try {
        if (worker_)
            worker_->run(call);
        else
            call();
    } catch (const ERunCancelled&) {
        throw;
    } catch (const Exception& error) {
        // The cancelled statement fails with the server's words, or with whatever its
        // connection said once it was asked to stop: either way the run was stopped.
        if (cancelRequested_)
            throw ERunCancelled(error.message());
        throw;
    }
}

void TSQLConnection::cancel()
{
    cancelRequested_ = true;
    if (IDbxConnection* connection = cancelTarget_) {
        connection->cancelOperation();
        cutter_.cancelAsked();
    }
}

void TSQLConnection::clearCancel()
{
    cancelRequested_ = false;
    cutter_.cancelCleared();
}

void TSQLConnection::setConnected(bool value)
{
    if (isLoading()) {
        streamedConnected_ = value;
        return;
    }
    if (value == connected())
        return;
    if (value)
        doConnect();
    else
        doDisconnect();
}

void TSQLConnection::loaded()
{
    TComponent::loaded();
    if (streamedConnected_)
        setConnected(true);
}

void TSQLConnection::loadParamsFromIniFile()
{
    if (paramsLoaded_)
        return;
    if (connectionName_.empty())
        databaseError("Connection name missing");
    const std::string file = DbxConfig::connectionRegistryFile();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        databaseError(formatMessage("Driver/Connection Registry File '%s' not found", file));
    // A file kept from this user (it holds the password) must not read as an empty section.
    DbxConfig::requireReadable(file);
    params_.clear();
    for (const auto& [key, value] : TIniFile(file).readSectionValues(connectionName_))
        params_.setValue(key, value);
    paramsLoaded_ = true;
}

void TSQLConnection::doConnect()
{
    if (loadParamsOnConnect_) {
        loadParamsFromIniFile();
        driverName_ = params_.value("DriverName");
    }
    if (driverName_.empty())
        databaseError("Missing DriverName property");
    if (loadParamsOnConnect_) {
        // A missing driver file reads as empty, so its names come out empty below.
        const std::string driverFile = DbxConfig::driverRegistryFile();
        DbxConfig::requireReadable(driverFile);
        const TIniFile drivers(driverFile);
        libraryName_ = drivers.readString(driverName_, "LibraryName", "");
        vendorLib_ = trimmed(drivers.readString(driverName_, "VendorLib", ""));
        getDriverFunc_ = drivers.readString(driverName_, "GetDriverFunc", "");
    }
    if (libraryName_.empty() || vendorLib_.empty())
        databaseError("DLL/Shared Library Name not Set");
    const std::string database = trimmed(params_.value("Database"));
    if (database.empty())
        databaseError("Missing Database property");
    // An empty user name would let the client library log in as whoever ISC_USER and
    // ISC_PASSWORD name in the environment (an administrator's, as often as not): a
    // configured connection logs in only as the login its file names.
    if (loadParamsOnConnect_ && trimmed(params_.value("User_Name")).empty())
        databaseError(formatMessage("no login configured: User_Name is empty in '%s'",
                                    DbxConfig::editedFile(DbxConfig::connectionRegistryFile())));

    void* library = dlopen(libraryPath(libraryName_).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        databaseError(formatMessage("Unable to Load %s", libraryName_));
    auto entry = reinterpret_cast<DbxGetDriverFunc>(dlsym(library, getDriverFunc_.c_str()));
    if (getDriverFunc_.empty() || !entry) {
        dlclose(library);
        databaseError(formatMessage("Unable to Find Procedure %s", getDriverFunc_));
    }
    std::unique_ptr<IDbxDriver> driver(entry(libraryPath(vendorLib_).c_str()));
    if (!driver) {
        dlclose(library);
        databaseError(formatMessage("Unable to Load %s", vendorLib_));
    }
    DriverClients::loaded(libraryPath(libraryName_), libraryPath(vendorLib_));
    std::unique_ptr<IDbxConnection> connection = driver->createConnection();

    // Options the driver needs before connecting; ServerCharSet only when it names one.
    const std::string isolationKey = driverName_ + " TransIsolation";
    for (const char* key : {"RoleName", "WaitOnLocks", "CommitRetain", "ServerCharSet", "SQLDialect",
                            "Trim Char", "LockTimeout", "WireCompression",
                            "ConnectTimeout"}) {
        if (!params_.contains(key))
            continue;
        const std::string value = params_.value(key);
        if (std::string(key) == "ServerCharSet" && trimmed(value).empty())
            continue;
        connection->setOption(key, value);
    }
    if (params_.contains(isolationKey))
        connection->setOption("TransIsolation", params_.value(isolationKey));

    try {
        attach(*connection);
    } catch (...) {
        connection.reset();
        driver.reset();
        dlclose(library);
        throw;
    }

    library_ = library;
    driver_ = std::move(driver);
    connection_ = std::move(connection);
    cancelTarget_ = connection_.get();
    cutter_.setTarget(connection_.get());
}

void TSQLConnection::attach(IDbxConnection& connection)
{
    std::string error;
    if (!connection.connect(databasePath(trimmed(params_.value("Database"))), params_.value("User_Name"),
                            params_.value("Password"), error))
        throwServerError(error, connection);
    cutter_.attached();
    connection.setOption("BlobSize", params_.contains("BlobSize") ? params_.value("BlobSize") : "-1");
}

void TSQLConnection::reopenIfLost()
{
    // The same connection object attaches again: its options stay, and the plug-in and the
    // client library stay loaded.
    if (!connection_)
        return;
    callDriver([this] {
        if (!connection_->lost() && connection_->stillThere())
            return;
        // The question cut to stop a run: the run ends here, with no new attachment.
        if (cancelRequested_)
            throw ERunCancelled("operation was cancelled");
        attach(*connection_);
    });
}

void TSQLConnection::doDisconnect()
{
    BackgroundFetch::stopAll();
    cancelTarget_ = nullptr;
    cutter_.setTarget(nullptr);
    connection_.reset();
    driver_.reset();
    if (library_) {
        dlclose(library_);
        library_ = nullptr;
    }
}

IDbxConnection& TSQLConnection::driverConnection()
{
    if (!connected())
        setConnected(true);
    return *connection_;
}

void TSQLConnection::execute(const std::string& sql, const DbxParams& params)
{
    std::string error;
    callDriver([&] {
        if (!driverConnection().execute(sql, params, nullptr, error))
            throwServerError(error, *connection_);
    });
}

DataPacket TSQLConnection::query(const std::string& sql, const DbxParams& params)
{
    std::string error;
    DataPacket rows;
    callDriver([&] {
        if (!driverConnection().query(sql, params, rows, error))
            throwServerError(error, *connection_);
    });
    return rows;
}

namespace {

// The caller's functions behind the driver's sink: what they throw is kept and thrown again
// once the driver has ended the statement, never through the plug-in.
class CallbackSink : public IDbxRowSink {
public:
    CallbackSink(const std::function<void(const std::vector<FieldDesc>&)>& begin, const std::function<void(DataRow&)>& row)
        : begin_(begin), row_(row)
    {
    }
    bool begin(const std::vector<FieldDesc>& fields, std::string& error) override
    {
        return guarded([&] { begin_(fields); }, error);
    }
    bool add(DataRow& row, std::string& error) override
    {
        return guarded([&] { row_(row); }, error);
    }
    void rethrow() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    bool guarded(const std::function<void()>& call, std::string& error)
    {
        try {
            call();
            return true;
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "the rows could not be kept";
        }
        failure_ = std::current_exception();
        return false;
    }

    const std::function<void(const std::vector<FieldDesc>&)>& begin_;
    const std::function<void(DataRow&)>& row_;
    std::exception_ptr failure_;
};

}

void TSQLConnection::queryInto(const std::string& sql, const DbxParams& params,
                               const std::function<void(const std::vector<FieldDesc>&)>& begin,
                               const std::function<void(DataRow&)>& row)
{
    std::string error;
    CallbackSink sink(begin, row);
    // Thrown inside the call, so that a statement the run cancelled ends as a cancel: what the
    // caller's functions threw first, else the server's message.
    callDriver([&] {
        if (!driverConnection().queryInto(sql, params, sink, error)) {
            sink.rethrow();
            throwServerError(error, *connection_);
        }
    });
    sink.rethrow();
}

std::unique_ptr<IDbxStatement> TSQLConnection::prepare(const std::string& sql)
{
    std::string error;
    auto statement = driverConnection().prepare(sql, error);
    if (!statement)
        throwServerError(error, *connection_);
    return statement;
}
