#include "TDBMemo.h"

#include "DataSource.h"
#include "EventDispatch.h"
#include "Field.h"
#include "TextCodec.h"


TDBMemo::TDBMemo(QWidget* parent, TComponent* owner) : QPlainTextEdit(parent), TComponent(owner)
{
    setFrameShape(QFrame::StyledPanel);
    FDataLink.onDataChange = [this] { loadFromField(); };
    FDataLink.onActiveChange = [this] { loadFromField(); };
    FDataLink.onUpdateData = [this] {
        if (TField* field = FDataLink.field()) {
            // The field tells of its change while it is set: the memo keeps its text then.
            FWrittenText = toPlainText();
            FWriting = true;
            field->setAsString(TextCodec::toCp950(FWrittenText));
            FWriting = false;
            FWrittenValue = field->asString();
        }
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (FLoading)
            return;
        runGuarded([this] {
            // Starting the edit may insert a record; its empty value must not replace the
            // text just typed.
            FStartingEdit = true;
            const bool editing = FDataLink.beginChange();
            FStartingEdit = false;
            if (!editing)
                loadFromField();
        });
    });
}

TDBMemo::~TDBMemo()
{
    FDataLink.onDataChange = nullptr;
    FDataLink.onActiveChange = nullptr;
    FDataLink.onUpdateData = nullptr;
}

void TDBMemo::setDataSource(TDataSource* value)
{
    FDataLink.setDataSource(value);
    if (value)
        value->freeNotification(this);
    loadFromField();
}

void TDBMemo::notification(TComponent* component, Operation operation)
{
    if (operation == Operation::Remove && component == FDataLink.dataSource())
        FDataLink.setDataSource(nullptr);
    TComponent::notification(component, operation);
}

void TDBMemo::setReadOnly(bool value)
{
    FReadOnly = value;
    QPlainTextEdit::setReadOnly(value);
    FDataLink.setReadOnly(value);
}

void TDBMemo::loadFromField()
{
    if (FStartingEdit)
        return;
    FLoading = true;
    TField* field = FDataLink.field();
    // The field holding what this memo wrote into it keeps the memo's text as typed: its Big5
    // form may have lost characters or been cut to the field's size, and the text's owner
    // checks the typed text (the report refuses a remark that does not fit).
    if (field && (FWriting || field->asString() == FWrittenValue) && toPlainText() == FWrittenText) {
        FLoading = false;
        return;
    }
    const QString text = field ? TextCodec::fromCp950(field->asString()) : QString();
    if (text != toPlainText())
        setPlainText(text);
    FLoading = false;
}

void TDBMemo::focusOutEvent(QFocusEvent* event)
{
    runGuarded([this] { FDataLink.focusLost(); });
    QPlainTextEdit::focusOutEvent(event);
}
