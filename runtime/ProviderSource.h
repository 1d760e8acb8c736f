#pragma once
// What a provider (TDataSetProvider) asks of its source dataset: run a statement (the
// client's CommandText, or the source's own statement when that is empty) and hand back
// every row. The SQL query objects and the SQL dataset implement it.

#include "DataPacket.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Runs a prepared fetch, handing over the columns once (`begin`) and then every row as it
// arrives (`row`, which may move from it). What the two throw stops the fetch and comes out
// of the call.
using RowStreamer = std::function<void(const std::function<void(const std::vector<FieldDesc>&)>& begin,
                                       const std::function<void(DataRow&)>& row)>;

class IProviderSource {
public:
    virtual ~IProviderSource() = default;
    // commandText empty: the source's own statement. Errors are thrown (EDatabaseError etc.).
    virtual DataPacket providerFetch(const std::string& commandText) = 0;
    // The same fetch, made ready on the calling thread (what can fail before the statement
    // runs fails here), to run on any thread and hand rows over as they arrive. A source that
    // cannot stream fetches everything here and hands it over from memory.
    virtual RowStreamer providerStreamer(const std::string& commandText)
    {
        auto packet = std::make_shared<DataPacket>(providerFetch(commandText));
        return [packet](const std::function<void(const std::vector<FieldDesc>&)>& begin,
                        const std::function<void(DataRow&)>& row) {
            begin(packet->fields);
            for (DataRow& r : packet->rows)
                row(r);
        };
    }
};
