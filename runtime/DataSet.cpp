/*
 * Implements the dataset's record buffer and state machine. open gets a packet from the subclass
 * through internalOpen, binds it to fields and keeps its rows in rows_ with a current index, and
 * close hands the posted rows back through internalClose. Edits go into a separate editBuffer_:
 * post writes it into rows_ and cancel drops it, and navigation first passes through
 * checkBrowseMode, which posts or cancels a pending edit. Every change is announced through
 * dataEvent to the bound data sources, which is how controls follow the dataset. appendRows adds
 * rows that arrive after open, matched to the same fields.
 */
#include "DataSet.h"

#include "DataSource.h"
#include "Exception.h"
#include "Field.h"

#include <algorithm>

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet()
{
    // Every data source bound to this dataset is left without one, so that no control keeps
    // a pointer to a freed dataset.
    while (!dataSources_.empty())
        dataSources_.back()->setDataSet(nullptr);
}

// ---------------------------------------------------------------- opening and closing

void TDataSet::open()
{
    if (active())
        return;
    // If internalOpen or bindFields throws, rows_ and the state have not been touched yet.
    DataPacket data = internalOpen();
    bindFields(data); // may fail (a persistent field without its column): stays closed
    rows_ = std::move(data.rows);
    editBuffer_.clear();
    modified_ = false;
    displayRecord_ = -1;
    // The position is set before the state changes, so the UpdateState notice already sees a valid
    // current record.
    resetPosition();
    setState(TDataSetState::dsBrowse);
}

void TDataSet::close()
{
    if (!active())
        return;
    // A record being inserted or edited is discarded; posted rows go to internalClose.
    dropEditing();
    // The packet is copied before the rows are cleared, and it is handed over only after the state
    // is inactive.
    DataPacket kept = packet();
    rows_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    displayRecord_ = -1;
    setState(TDataSetState::dsInactive);
    internalClose(std::move(kept));
}

void TDataSet::bindFields(DataPacket& data)
{
    // Automatic fields are rebuilt only when the column list differs. Persistent fields are never
    // replaced here.
    if (!persistent_) {
        std::vector<FieldDesc> current;
        for (const auto& f : fields_)
            current.push_back(f->desc());
        // The same columns as before keep their fields (and the labels and widths set on them).
        if (current != data.fields) {
            fields_.clear();
            for (const FieldDesc& desc : data.fields)
                fields_.push_back(std::make_unique<TField>(this, desc));
        }
    }
    // The rows are projected onto the fields, and the packet's field list is rewritten to match,
    // so the packet and the fields agree afterwards.
    data.rows = matchRows(data);
    data.fields.clear();
    for (const auto& f : fields_)
        data.fields.push_back(f->desc());
}

std::vector<DataRow> TDataSet::matchRows(DataPacket& data) const
{
    std::vector<int> columns;
    // Fast path: columns in the same order map one to one. With fields A,B and columns B,A, the
    // first mismatch at i=0 switches to lookup by name for the rest, which gives 1,0.
    bool samePositions = data.fields.size() == fields_.size();
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (samePositions && data.fields[i].name == fields_[i]->fieldName()) {
            columns.push_back(static_cast<int>(i));
            continue;
        }
        samePositions = false;
        // Persistent fields pick their columns by name; every other column is dropped.
        int column = data.indexOf(fields_[i]->fieldName());
        // For automatic fields built from this same packet the lookup always succeeds, so only a
        // persistent field can fail here.
        if (column < 0)
            throw EDatabaseError(formatMessage(Msg::FieldNotFound, fields_[i]->fieldName()));
        columns.push_back(column);
    }
    std::vector<DataRow> rows;
    rows.reserve(data.rows.size());
    for (DataRow& row : data.rows) {
        DataRow projected(fields_.size());
        for (size_t i = 0; i < columns.size(); ++i)
            if (size_t(columns[i]) < row.size())
                projected[i] = std::move(row[size_t(columns[i])]);
        rows.push_back(std::move(projected));
    }
    return rows;
}

void TDataSet::appendRows(DataPacket&& more)
{
    if (!active() || more.rows.empty())
        return;
    std::vector<DataRow> rows = matchRows(more);
    // In browse mode an empty dataset has current_ -1, so the first rows to arrive make record 0
    // current. eof_ is cleared because rows now follow. In edit or insert mode the flags are left
    // as they are.
    const bool wasEmpty = rows_.empty();
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    if (state_ == TDataSetState::dsBrowse) {
        if (wasEmpty) {
            current_ = 0;
            bof_ = true;
        }
        eof_ = false;
    }
    dataEvent(TDataEvent::DataSetChange);
}

TField* TDataSet::addPersistentField(const FieldDesc& desc)
{
    checkInactive();
    // The first persistent field discards the automatic ones.
    if (!persistent_) {
        fields_.clear();
        persistent_ = true;
    }
    if (findField(desc.name))
        throw EDatabaseError(formatMessage("Duplicate field name '%s'", desc.name));
    fields_.push_back(std::make_unique<TField>(this, desc));
    return fields_.back().get();
}

DataPacket TDataSet::packet() const
{
    DataPacket p;
    for (const auto& f : fields_)
        p.fields.push_back(f->desc());
    p.rows = rows_;
    return p;
}

void TDataSet::checkActive() const
{
    if (!active())
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::checkInactive() const
{
    if (active())
        throw EDatabaseError("Cannot perform this operation on an open dataset");
}

void TDataSet::checkCanModify() const
{
    if (!canModify())
        throw EDatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::setState(TDataSetState state)
{
    // No UpdateState notice is sent when the state does not change.
    if (state == state_)
        return;
    state_ = state;
    dataEvent(TDataEvent::UpdateState);
}

void TDataSet::resetPosition()
{
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void TDataSet::dropEditing()
{
    editBuffer_.clear();
    modified_ = false;
}

// ---------------------------------------------------------------- fields

TField* TDataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw EDatabaseError("Field index out of range");
    return fields_[size_t(index)].get();
}

TField* TDataSet::findField(const std::string& name) const
{
    for (const auto& f : fields_)
        if (f->fieldName() == name)
            return f.get();
    // A packet is built only to reuse its indexOf fallback. Its fields are in the same order as
    // fields_, so the index maps straight back.
    DataPacket names;
    for (const auto& f : fields_)
        names.fields.push_back(f->desc());
    int i = names.indexOf(name); // falls back to a case-insensitive match
    return i < 0 ? nullptr : fields_[size_t(i)].get();
}

TField* TDataSet::fieldByName(const std::string& name) const
{
    TField* f = findField(name);
    if (!f)
        throw EDatabaseError(formatMessage(Msg::FieldNotFound, name));
    return f;
}

// ---------------------------------------------------------------- navigation

void TDataSet::first()
{
    checkBrowseMode();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    dataEvent(TDataEvent::DataSetChange);
}

void TDataSet::last()
{
    checkBrowseMode();
    // Fetched first, so the last record is counted among any rows still to come.
    fetchRemaining();
    current_ = static_cast<int>(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
    dataEvent(TDataEvent::DataSetChange);
}

int TDataSet::moveBy(int distance)
{
    checkBrowseMode();
    // Moving forward at eof or backward at bof does nothing and sends no notice.
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_))
        return 0;
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return 0;
    }
    bof_ = eof_ = false;
    const long long last = static_cast<long long>(rows_.size()) - 1;
    long long target = static_cast<long long>(current_) + distance;
    // With 5 rows and current_ 3, moveBy(4) gives target 7, which is cut to 4: eof_ is set and 1
    // is returned.
    if (target > last) {
        target = last;
        eof_ = true;
    } else if (target < 0) {
        target = 0;
        bof_ = true;
    }
    const int moved = static_cast<int>(target - current_);
    current_ = static_cast<int>(target);
    // Also sent when nothing moved but an end was reached, so that bound controls see the flag.
    dataEvent(TDataEvent::DataSetScroll, nullptr, moved);
    return moved;
}

int TDataSet::recNo() const
{
    if (!active())
        return 0;
    // While inserting, the number is that of the record being inserted.
    if (state_ == TDataSetState::dsInsert)
        return static_cast<int>(insertAt_) + 1;
    return current_ + 1;
}

void TDataSet::setRecNo(int recNo)
{
    checkBrowseMode();
    if (rows_.empty())
        return;
    // With 10 rows, setRecNo(15) moves to record 10.
    recNo = std::clamp(recNo, 1, recordCount());
    if (recNo != current_ + 1)
        moveBy(recNo - (current_ + 1));
}

bool TDataSet::isEmpty() const
{
    return !active() || (rows_.empty() && state_ != TDataSetState::dsInsert);
}

// ---------------------------------------------------------------- editing

void TDataSet::insert()
{
    checkBrowseMode();
    checkCanModify();
    // The new record goes before the current one, or at 0 when there is none.
    beginInsert(current_ < 0 ? 0 : size_t(current_));
}

void TDataSet::append()
{
    checkBrowseMode();
    checkCanModify();
    beginInsert(rows_.size());
}

void TDataSet::beginInsert(size_t position)
{
    insertAt_ = position;
    editBuffer_.assign(fields_.size(), Variant());
    modified_ = false;
    bof_ = eof_ = false;
    setState(TDataSetState::dsInsert);
    dataEvent(TDataEvent::DataSetChange);
}

void TDataSet::edit()
{
    checkActive();
    if (isEditingState(state_))
        return;
    // Editing an empty dataset becomes an insert.
    if (rows_.empty()) {
        insert();
        return;
    }
    checkCanModify();
    editBuffer_ = rows_[size_t(current_)];
    modified_ = false;
    setState(TDataSetState::dsEdit);
    dataEvent(TDataEvent::RecordChange);
}

void TDataSet::post()
{
    checkActive();
    if (!isEditingState(state_))
        return;
    // Lets bound controls write their pending values. A handler may cancel, so the state is
    // checked again.
    dataEvent(TDataEvent::UpdateRecord);
    if (!isEditingState(state_))
        return;
    // When this throws, the dataset stays in edit or insert state with its buffer intact.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i]->required() && editBuffer_[i].isNull())
            throw EDatabaseError(formatMessage("Field '%s' must have a value", fields_[i]->displayName()));
    if (state_ == TDataSetState::dsInsert) {
        // The inserted row becomes the current record.
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(insertAt_), std::move(editBuffer_));
        current_ = static_cast<int>(insertAt_);
    } else {
        rows_[size_t(current_)] = std::move(editBuffer_);
    }
    dropEditing();
    bof_ = eof_ = false;
    setState(TDataSetState::dsBrowse);
    dataEvent(TDataEvent::DataSetChange);
}

void TDataSet::cancel()
{
    checkActive();
    if (!isEditingState(state_))
        return;
    const bool wasInsert = state_ == TDataSetState::dsInsert;
    dropEditing();
    if (wasInsert) {
        // current_ did not move during the insert, so the end flags are recomputed from it.
        bof_ = current_ <= 0;
        eof_ = rows_.empty();
    }
    setState(TDataSetState::dsBrowse);
    dataEvent(TDataEvent::DataSetChange);
}

void TDataSet::deleteRecord()
{
    checkActive();
    if (state_ == TDataSetState::dsInsert) {
        cancel();
        return;
    }
    if (rows_.empty())
        throw EDatabaseError("Cannot perform this operation on an empty dataset");
    checkCanModify();
    if (state_ == TDataSetState::dsEdit) {
        dropEditing();
        setState(TDataSetState::dsBrowse);
    }
    rows_.erase(rows_.begin() + current_);
    // Deleting the last of 3 rows leaves current_ at 1, and deleting the only row leaves it at -1.
    current_ = std::min(current_, static_cast<int>(rows_.size()) - 1);
    bof_ = eof_ = rows_.empty();
    dataEvent(TDataEvent::DataSetChange);
}

void TDataSet::refresh()
{
    checkBrowseMode();
    DataPacket fresh;
    // When the subclass has nothing new, the rows stay but the notice is still sent.
    if (internalRefresh(fresh)) {
        // The fields stay; the new rows are matched to them.
        std::vector<DataRow> rows = matchRows(fresh);
        const int oldRecNo = current_;
        rows_ = std::move(rows);
        // The same index stays current, clamped to the new row count.
        current_ = rows_.empty() ? -1 : std::clamp(oldRecNo, 0, recordCount() - 1);
        bof_ = current_ <= 0;
        eof_ = rows_.empty();
    }
    dataEvent(TDataEvent::DataSetChange);
}

void TDataSet::checkBrowseMode()
{
    checkActive();
    dataEvent(TDataEvent::CheckBrowseMode);
    if (isEditingState(state_)) {
        // Sent first so that modified_ reflects edits still held in controls. An unmodified edit
        // is cancelled rather than posted.
        dataEvent(TDataEvent::UpdateRecord);
        if (modified_)
            post();
        else
            cancel();
    }
}

// ---------------------------------------------------------------- records for fields and links

int TDataSet::displayCount() const
{
    // During an insert the buffered record counts as an extra row.
    return static_cast<int>(rows_.size()) + (state_ == TDataSetState::dsInsert ? 1 : 0);
}

int TDataSet::displayCurrent() const
{
    return state_ == TDataSetState::dsInsert ? static_cast<int>(insertAt_) : current_;
}

const DataRow* TDataSet::displayRow() const
{
    if (!active())
        return nullptr;
    // displayRecord_, when set, overrides the current record.
    const int index = displayRecord_ >= 0 ? displayRecord_ : displayCurrent();
    if (index < 0 || index >= displayCount())
        return nullptr;
    if (state_ == TDataSetState::dsInsert) {
        if (index == static_cast<int>(insertAt_))
            return &editBuffer_;
        // With insertAt_ 2, index 2 is the edit buffer, index 3 is rows_[2] and index 1 is
        // rows_[1].
        return &rows_[size_t(index > static_cast<int>(insertAt_) ? index - 1 : index)];
    }
    if (state_ == TDataSetState::dsEdit && index == current_)
        return &editBuffer_;
    return &rows_[size_t(index)];
}

Variant TDataSet::activeValue(int fieldIndex) const
{
    const DataRow* row = displayRow();
    // Returns null when there is no row or the index is out of range.
    if (!row || fieldIndex < 0 || size_t(fieldIndex) >= row->size())
        return Variant();
    return (*row)[size_t(fieldIndex)];
}

void TDataSet::setActiveValue(TField* field, const Variant& value)
{
    checkActive();
    if (!isEditingState(state_))
        throw EDatabaseError("Dataset not in edit or insert mode");
    const int index = field->index();
    // The field's index must fit the edit buffer, which has one value per field.
    if (index < 0 || size_t(index) >= editBuffer_.size())
        throw EDatabaseError(formatMessage(Msg::FieldNotFound, field->fieldName()));
    editBuffer_[size_t(index)] = value;
    modified_ = true;
    dataEvent(TDataEvent::FieldChange, field);
}

void TDataSet::dataEvent(TDataEvent event, TField* field, int info)
{
    // A copy: a notified control may unbind its data source while the notice travels.
    const std::vector<TDataSource*> sources = dataSources_;
    for (TDataSource* source : sources)
        if (std::find(dataSources_.begin(), dataSources_.end(), source) != dataSources_.end())
            source->dataEvent(event, field, info);
}

void TDataSet::fieldLayoutChanged()
{
    if (active())
        dataEvent(TDataEvent::LayoutChange);
}

void TDataSet::addDataSource(TDataSource* source)
{
    // Adding a source that is already bound does nothing, so it receives each notice once.
    if (std::find(dataSources_.begin(), dataSources_.end(), source) == dataSources_.end())
        dataSources_.push_back(source);
}

void TDataSet::removeDataSource(TDataSource* source)
{
    dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), source), dataSources_.end());
}
