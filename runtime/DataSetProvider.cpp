/*
 * Validates and forwards fetch requests to a provider source. setDataSet records the source and,
 * when it is also a component, registers for its free notification, so that notification() can
 * clear both pointers when that component goes away. fetch and streamer run the same checkCanFetch
 * before handing the command text to the source, so a missing source or refused command text fails
 * before any work starts.
 */
#include "DataSetProvider.h"

#include "Exception.h"
#include "ProviderSource.h"

TDataSetProvider::TDataSetProvider(TComponent* owner) : TComponent(owner) {}

TDataSetProvider::~TDataSetProvider() = default;

void TDataSetProvider::setDataSet(IProviderSource* source)
{
    if (source == source_)
        return;
    // The old source component stops notifying this provider before the pointers move on to the
    // new source.
    if (sourceComponent_)
        sourceComponent_->removeFreeNotification(this);
    source_ = source;
    // Kept apart: while a source is being destroyed it can no longer be cast to its component.
    sourceComponent_ = dynamic_cast<TComponent*>(source);
    if (sourceComponent_)
        sourceComponent_->freeNotification(this);
}

void TDataSetProvider::checkCanFetch(const std::string& commandText) const
{
    if (!source_)
        throw EDatabaseError(formatMessage("Provider %s has no DataSet", name()));
    // An empty command text is always accepted; only a non-empty one needs poAllowCommandText.
    if (!commandText.empty() && !(options_ & poAllowCommandText))
        throw EDatabaseError(formatMessage(
            "Provider %s does not accept a CommandText (poAllowCommandText is not in its Options)", name()));
}

DataPacket TDataSetProvider::fetch(const std::string& commandText)
{
    checkCanFetch(commandText);
    return source_->providerFetch(commandText);
}

RowStreamer TDataSetProvider::streamer(const std::string& commandText)
{
    checkCanFetch(commandText);
    return source_->providerStreamer(commandText);
}

void TDataSetProvider::notification(TComponent* component, Operation operation)
{
    // Only the removal of the very component that was set clears the source; every notification
    // still passes on to the base class.
    if (operation == Operation::Remove && component && component == sourceComponent_) {
        source_ = nullptr;
        sourceComponent_ = nullptr;
    }
    TComponent::notification(component, operation);
}
