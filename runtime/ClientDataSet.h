#pragma once
// An in-memory dataset. It is filled through a provider from a command text, created from
// field definitions, or loaded from a dataset file, and can be saved to one.
//
// Rows live on after close() when nothing stands behind the dataset: a dataset created from
// field definitions or loaded from a file gets its posted rows back on the next open().
// A provider-backed dataset fetches anew at every open().
//
// Fetching behind (setFetchBehind): open() returns with the first rows, and the rest keep
// arriving while the program's event loop runs, each batch added at the end with a
// DataSetChange notice (bound grids, counts and buttons follow). A move to the last record
// waits for the rest. Closing, stopFetch(), or any other statement on the same connection
// stops the fetch: the rows fetched so far stay, and fetchStopped() tells the list is short.

#include "DataSet.h"
#include "FieldDefs.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class BackgroundFetch;
class TDataSetProvider;

class TClientDataSet : public TDataSet {
public:
    explicit TClientDataSet(TComponent* owner = nullptr);
    ~TClientDataSet() override;
    const char* className() const noexcept override { return "TClientDataSet"; }

    // The provider: set directly, or named (a component of the same owner, looked up at open).
    TDataSetProvider* provider() const { return provider_; }
    void setProvider(TDataSetProvider* provider);
    const std::string& providerName() const { return providerName_; }
    void setProviderName(const std::string& name)
    {
        providerName_ = name;
        localData_ = false;
    }
    // The statement the provider runs instead of its source's own; set while closed.
    const std::string& commandText() const { return commandText_; }
    void setCommandText(const std::string& text);

    TFieldDefs& fieldDefs() { return fieldDefs_; }
    const TFieldDefs& fieldDefs() const { return fieldDefs_; }
    // Makes the empty table of fieldDefs() and opens it.
    void createDataSet();
    // A persistent field: the dataset exposes exactly its persistent fields, whatever
    // columns arrive. Declared while closed.
    TField* addField(const std::string& name, FieldType type, int size = 0, bool required = false,
                     const std::string& displayLabel = {});

    // Writes fields and posted rows (a pending edit is posted or cancelled first).
    void saveToFile(const std::string& path);
    // Replaces fields and rows with the file's and opens on the first record. The dataset
    // is left untouched when the file cannot be read.
    void loadFromFile(const std::string& path);

    void notification(TComponent* component, Operation operation) override;

    // Whether a provider's rows arrive behind the first ones (see above); set while closed.
    bool fetchBehind() const { return fetchBehind_; }
    void setFetchBehind(bool value);
    // Rows are still to be added (arriving, or arrived and not yet handed over).
    bool fetching() const { return fetch_ != nullptr; }
    // Open, and the fetch ended before the last row (stopped, or failed on the way): the rows
    // are a beginning of the result only.
    bool fetchStopped() const;
    // Stops a fetch still running; the rows that arrived stay.
    void stopFetch();
    // What a fetch that fails after open() failed with; without a handler it is written to
    // the log. The rows that arrived stay, and fetchStopped() is true.
    std::function<void(std::exception_ptr)> OnFetchError;

    // Rows asked for at open before it returns when fetching behind: a screenful and more.
    static constexpr size_t kFirstRows = 100;

protected:
    DataPacket internalOpen() override;
    void internalClose(DataPacket&& rows) override;
    bool internalRefresh(DataPacket& packet) override;
    void fetchRemaining() override;

private:
    TDataSetProvider* resolveProvider() const;
    // The rows are the dataset's own (no provider configured, or created or loaded here).
    bool ownsRows() const;
    DataPacket openFetchingBehind(TDataSetProvider& provider);
    // Adds the rows that arrived; ends the fetch when its thread is done.
    void takeArrivedRows();

    TDataSetProvider* provider_ = nullptr;
    std::string providerName_;
    std::string commandText_;
    TFieldDefs fieldDefs_;
    // Rows kept for the next open when no provider stands behind the dataset.
    std::optional<DataPacket> retained_;
    // The rows were created here or loaded from a file: the provider is not asked for them
    // until it or the command text is set again.
    bool localData_ = false;
    bool fetchBehind_ = false;
    bool fetchStopped_ = false;
    std::vector<FieldDesc> fetchedColumns_;
    std::unique_ptr<BackgroundFetch> fetch_;
};
