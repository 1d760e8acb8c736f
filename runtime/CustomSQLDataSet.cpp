/*
 * Implements the shared SQL cursor. setStatementText parses the text into named parameters, and
 * bindValues turns their values into the connection's argument list, in the order the names occur.
 * open reads the whole result into result_, and after that first and next only move an index.
 * executeStatement and both provider entry points use the same binding, and each closes the cursor
 * first. The connection is tracked through free notification, so removing it closes the dataset
 * and clears the pointer.
 */
#include "CustomSQLDataSet.h"

#include "Exception.h"
#include "SQLConnection.h"

#include <algorithm>

namespace {
bool sameName(const std::string& a, const std::string& b)
{
    // Compares case-insensitively character by character. The cast to unsigned char keeps bytes
    // above 127 out of toupper's undefined negative range.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}
}

TCustomSQLDataSet::TCustomSQLDataSet(TComponent* owner)
    : TComponent(owner)
{
}

TCustomSQLDataSet::~TCustomSQLDataSet()
{
    // Closes, and unregisters from the connection's free notification, so the connection does not
    // notify this object after it is destroyed.
    setSQLConnection(nullptr);
}

void TCustomSQLDataSet::setSQLConnection(TSQLConnection* connection)
{
    // Setting the same connection again keeps an open cursor open.
    if (connection == connection_)
        return;
    // Closed before switching, so no result read through the old connection survives the change.
    close();
    if (connection_)
        connection_->removeFreeNotification(this);
    connection_ = connection;
    if (connection_)
        connection_->freeNotification(this);
}

void TCustomSQLDataSet::notification(TComponent* component, Operation operation)
{
    if (operation == Operation::Remove && component == connection_) {
        close();
        connection_ = nullptr;
    }
    TComponent::notification(component, operation);
}

TSQLConnection& TCustomSQLDataSet::requireConnection() const
{
    if (!connection_)
        throw EDatabaseError("Missing SQLConnection property");
    return *connection_;
}

void TCustomSQLDataSet::setStatementText(const std::string& text)
{
    close();
    text_ = text;
    parsed_ = parseSqlParams(text);
    // Each name appears once, even when the text uses it several times or in different case. A
    // value set on a parameter of the same name is carried over, so ":id" becoming ":ID" keeps its
    // value.
    std::vector<SqlParam> derived;
    for (const std::string& name : parsed_.names) {
        auto known = [&](const SqlParam& p) { return sameName(p.name(), name); };
        if (std::any_of(derived.begin(), derived.end(), known))
            continue;
        auto previous = std::find_if(params_.begin(), params_.end(), known);
        derived.push_back(previous != params_.end() ? *previous : SqlParam(name));
    }
    params_ = std::move(derived);
}

SqlParam& TCustomSQLDataSet::paramByName(const std::string& name)
{
    for (SqlParam& param : params_)
        if (sameName(param.name(), name))
            return param;
    throw EDatabaseError(formatMessage("Parameter '%s' not found", name));
}

DbxParams TCustomSQLDataSet::bindValues(const ParsedSql& parsed) const
{
    DbxParams values;
    values.reserve(parsed.names.size());
    for (const std::string& name : parsed.names) {
        auto param = std::find_if(params_.begin(), params_.end(),
                                  [&](const SqlParam& p) { return sameName(p.name(), name); });
        // The name can be missing when a provider's command text uses a parameter the own text
        // lacks. A parameter whose type is Unknown has no value to bind.
        if (param == params_.end() || param->dataType() == SqlParam::DataType::Unknown)
            throw EDatabaseError(formatMessage("No value for parameter '%s'", name));
        // One value per occurrence, so a name used twice in the text is bound twice.
        values.push_back(param->toDbx());
    }
    return values;
}

void TCustomSQLDataSet::open()
{
    if (active_)
        return;
    // Assigned before active_ is set, so a query that throws leaves the dataset closed.
    result_ = requireConnection().query(parsed_.text, bindValues(parsed_));
    active_ = true;
    position_ = 0;
}

void TCustomSQLDataSet::close()
{
    active_ = false;
    result_ = DataPacket();
    position_ = 0;
}

void TCustomSQLDataSet::first()
{
    position_ = 0;
}

void TCustomSQLDataSet::next()
{
    if (!eof())
        ++position_;
}

Variant TCustomSQLDataSet::fieldValue(const std::string& name) const
{
    const int index = result_.indexOf(name);
    if (index < 0)
        throw EDatabaseError(formatMessage("Field '%s' not found", name));
    // Tested before the clamp below, because size() - 1 would wrap around on an empty result.
    if (result_.rows.empty())
        return Variant();
    // Past the end the last row stays current, as with any dataset at its end.
    const size_t row = std::min<size_t>(static_cast<size_t>(position_), result_.rows.size() - 1);
    return result_.rows[row][static_cast<size_t>(index)];
}

std::string TCustomSQLDataSet::firstColumnText() const
{
    if (result_.fields.empty() || result_.rows.empty())
        return {};
    const size_t row = std::min<size_t>(static_cast<size_t>(position_), result_.rows.size() - 1);
    const Variant& value = result_.rows[row][0];
    return value.isNull() ? std::string() : value.asString();
}

void TCustomSQLDataSet::executeStatement()
{
    close();
    requireConnection().execute(parsed_.text, bindValues(parsed_));
}

DataPacket TCustomSQLDataSet::providerFetch(const std::string& commandText)
{
    close();
    // An empty command text means the dataset's own statement and parameters.
    if (commandText.empty())
        return requireConnection().query(parsed_.text, bindValues(parsed_));
    const ParsedSql parsed = parseSqlParams(commandText);
    return requireConnection().query(parsed.text, bindValues(parsed));
}

RowStreamer TCustomSQLDataSet::providerStreamer(const std::string& commandText)
{
    close();
    TSQLConnection* connection = &requireConnection();
    // Opened here: the fetch's thread must find nothing to set up.
    if (!connection->connected())
        connection->open();
    const ParsedSql parsed = commandText.empty() ? parsed_ : parseSqlParams(commandText);
    DbxParams values = bindValues(parsed);
    // The SQL and the bound values are captured by copy, so changing parameters later does not
    // affect this fetch. Only the connection is held by pointer, so it must still exist when the
    // call runs.
    return [connection, sql = parsed.text, values = std::move(values)](
               const std::function<void(const std::vector<FieldDesc>&)>& begin,
               const std::function<void(DataRow&)>& row) { connection->queryInto(sql, values, begin, row); };
}
