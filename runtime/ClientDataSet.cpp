/*
 * A dataset whose rows come from a provider, found by pointer or by name, or are held in retained_
 * as its own. A provider fetch runs either all at once or behind the user interface on a
 * BackgroundFetch. internalOpen picks the source, and internalClose keeps the rows only when the
 * set owns them. takeArrivedRows appends each batch the fetch hands over through the event loop,
 * until the fetch ends. fetchStopped_ records a fetch that ended before the last row.
 */
#include "ClientDataSet.h"

#include "BackgroundFetch.h"
#include "DataSetProvider.h"
#include "DatasetFile.h"
#include "Exception.h"
#include "Field.h"

#include <QtGlobal>

TClientDataSet::TClientDataSet(TComponent* owner) : TDataSet(owner) {}

TClientDataSet::~TClientDataSet()
{
    // The fetch goes first: its thread is stopped and joined, and its queued hand-overs dropped,
    // while the provider link still stands.
    fetch_.reset();
    setProvider(nullptr);
}

void TClientDataSet::setProvider(TDataSetProvider* provider)
{
    if (provider == provider_)
        return;
    if (provider_)
        provider_->removeFreeNotification(this);
    provider_ = provider;
    if (provider_)
        provider_->freeNotification(this);
    // A new provider makes the next open fetch again instead of reopening local rows.
    localData_ = false;
}

void TClientDataSet::setCommandText(const std::string& text)
{
    commandText_ = text;
    localData_ = false;
}

void TClientDataSet::notification(TComponent* component, Operation operation)
{
    // A provider freed elsewhere is forgotten, so resolveProvider never reaches a freed object. A
    // provider name can still find another one.
    if (operation == Operation::Remove && component && component == static_cast<TComponent*>(provider_))
        provider_ = nullptr;
    TDataSet::notification(component, operation);
}

bool TClientDataSet::ownsRows() const
{
    // The rows are the set's own when made locally, or when there is no provider by pointer or by
    // name.
    return localData_ || (!provider_ && providerName_.empty());
}

TDataSetProvider* TClientDataSet::resolveProvider() const
{
    if (provider_)
        return provider_;
    if (providerName_.empty() || !owner())
        return nullptr;
    // A component of that name that is not a provider gives null, as if none were found.
    return dynamic_cast<TDataSetProvider*>(owner()->findComponent(providerName_));
}

TField* TClientDataSet::addField(const std::string& name, FieldType type, int size, bool required,
                                 const std::string& displayLabel)
{
    TField* field = addPersistentField({name, type, size, required});
    field->setDisplayLabel(displayLabel);
    return field;
}

void TClientDataSet::createDataSet()
{
    checkInactive();
    DataPacket empty;
    // Field definitions win over persistent fields; neither gives the error below.
    if (fieldDefs_.count() > 0) {
        empty.fields = fieldDefs_.toFieldDescs();
    } else {
        for (int i = 0; i < fieldCount(); ++i)
            empty.fields.push_back(field(i)->desc());
    }
    if (empty.fields.empty())
        throw EDatabaseError("Cannot create a dataset without field definitions");
    retained_ = std::move(empty);
    localData_ = true;
    open();
}

DataPacket TClientDataSet::internalOpen()
{
    if (retained_ && ownsRows()) {
        // A copy: should the fields not match, the rows are still there for the next try.
        return *retained_;
    }
    if (TDataSetProvider* provider = resolveProvider())
        return fetchBehind_ ? openFetchingBehind(*provider) : provider->fetch(commandText_);
    // A name given but not found gets its own message.
    if (!providerName_.empty())
        throw EDatabaseError(formatMessage("Provider '%s' not found", providerName_));
    throw EDatabaseError("Missing data provider or data packet");
}

void TClientDataSet::internalClose(DataPacket&& rows)
{
    fetch_.reset();
    fetchStopped_ = false;
    // Without a provider the rows are all there is: keep them for the next open.
    if (ownsRows())
        retained_ = std::move(rows);
    else
        retained_.reset();
}

bool TClientDataSet::internalRefresh(DataPacket& packet)
{
    // Local rows have no source to refresh from.
    if (localData_)
        return false;
    TDataSetProvider* provider = resolveProvider();
    if (!provider)
        return false;
    // A refresh fetches the whole result at once: nothing may still arrive into it.
    fetch_.reset();
    packet = provider->fetch(commandText_);
    fetchStopped_ = false;
    return true;
}

void TClientDataSet::setFetchBehind(bool value)
{
    // The way of fetching can change only while the set is closed.
    checkInactive();
    fetchBehind_ = value;
}

DataPacket TClientDataSet::openFetchingBehind(TDataSetProvider& provider)
{
    fetch_.reset();
    fetchStopped_ = false;
    auto fetch = std::make_unique<BackgroundFetch>(provider.streamer(commandText_), [this] { takeArrivedRows(); });
    // The open returns once kFirstRows rows are there or the fetch has ended. The rest arrive
    // through takeArrivedRows.
    fetch->waitFor(kFirstRows);
    // A fetch that failed this early makes the open fail, whatever rows it got; its fields were
    // cleared anyway.
    if (fetch->ended() && fetch->error())
        std::rethrow_exception(fetch->error());
    DataPacket first;
    first.fields = fetch->fields();
    first.rows = fetch->take();
    // Later batches come without columns, so the first columns are kept for them.
    fetchedColumns_ = first.fields;
    // A fetch that has ended already is not kept. It stopped short when it did not reach the last
    // row.
    if (fetch->ended())
        fetchStopped_ = !fetch->complete();
    else
        fetch_ = std::move(fetch);
    return first;
}

void TClientDataSet::takeArrivedRows()
{
    if (!fetch_)
        return;
    // The open failed after the first rows (a field without its column): nothing to fill.
    if (!active()) {
        fetch_.reset();
        return;
    }
    // Ended is read before the rows are taken: once it is true no row can follow them.
    const bool ended = fetch_->ended();
    std::vector<DataRow> rows = fetch_->take();
    std::exception_ptr failure;
    if (ended) {
        // Stopped and failed both count as stopped short.
        fetchStopped_ = !fetch_->complete();
        failure = fetch_->error();
        fetch_.reset();
    }
    // The rows before a failure are still appended. The failure is then only reported, never
    // thrown, since this runs from the event loop.
    appendRows(DataPacket{fetchedColumns_, std::move(rows)});
    if (failure) {
        if (OnFetchError) {
            OnFetchError(failure);
        } else {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                qWarning("%s: the rest of the rows could not be fetched: %s", name().c_str(), e.what());
            } catch (...) {
                qWarning("%s: the rest of the rows could not be fetched", name().c_str());
            }
        }
    }
}

bool TClientDataSet::fetchStopped() const
{
    // Also a fetch that a statement stopped a moment ago, its last rows not yet handed over.
    return fetchStopped_ || (fetch_ && fetch_->ended() && !fetch_->complete());
}

void TClientDataSet::stopFetch()
{
    if (!fetch_)
        return;
    // Stopping ends the thread, so takeArrivedRows then takes the last rows and drops the fetch.
    fetch_->stop();
    takeArrivedRows();
}

void TClientDataSet::fetchRemaining()
{
    if (!fetch_)
        return;
    // After the join the fetch has ended, so the take gets every remaining row and records how it
    // ended.
    fetch_->waitForEnd();
    takeArrivedRows();
}

void TClientDataSet::saveToFile(const std::string& path)
{
    checkBrowseMode();
    DatasetFile::save(path, packet());
}

void TClientDataSet::loadFromFile(const std::string& path)
{
    DataPacket loaded = DatasetFile::load(path); // fails before anything changes
    // Closing first, then the loaded fields and rows are marked local, so internalOpen returns
    // these rows.
    close();
    fieldDefs_.assign(loaded.fields);
    retained_ = std::move(loaded);
    localData_ = true;
    open();
}
