/*
 * Wraps a frameless, transparent QLineEdit inside a widget that paints its own face, passing focus
 * to the line edit and filtering its events. Text changes repaint the face and fire OnChange. The
 * filter counts key presses and, while FReadOnly, drops editing input: keys, input method, drops
 * and middle-click paste. On keyboard focus-in it selects all text on the next loop turn, unless a
 * key arrived in between.
 */
#include "TbsCustomEdit.h"

#include "EventDispatch.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QTimer>

TbsCustomEdit::TbsCustomEdit(QWidget* parent, TComponent* owner) : QWidget(parent), TComponent(owner)
{
    FEdit = new QLineEdit(this);
    FEdit->setFrame(false);
    // A frameless line edit over a painted face: transparent base, no auto-fill.
    FEdit->setAutoFillBackground(false);
    QPalette pal = FEdit->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    FEdit->setPalette(pal);
    FEdit->setTextMargins(0, 0, 0, 0);
    FEdit->installEventFilter(this);
    FEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Focusing the wrapper focuses the line edit, so its focus events pass through the filter
    // installed above.
    setFocusProxy(FEdit);
    setFocusPolicy(Qt::StrongFocus);
    connect(FEdit, &QLineEdit::textChanged, this, [this] { textChanged(); });
}

void TbsCustomEdit::setText(const QString& value)
{
    FEdit->setText(value);
    update();
}

void TbsCustomEdit::textChanged()
{
    update();
    fireNotify(OnChange, this);
}

bool TbsCustomEdit::isEditingKey(QKeyEvent* event)
{
    // Standard editing bindings count, and so do Backspace and Delete by key code. Printable text
    // without Ctrl or Alt also counts: "a" is editing, but Ctrl+A is not, so select-all still
    // works when read-only.
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)
        || event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteStartOfWord)
        || event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteEndOfLine)
        || event->matches(QKeySequence::Backspace))
        return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool TbsCustomEdit::nativeKeyPress(QKeyEvent* event)
{
    // True means the key is swallowed, which happens only for editing keys while read-only.
    return FReadOnly && isEditingKey(event);
}

bool TbsCustomEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEdit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Counted for every key press, including swallowed ones, before the filter decides.
            ++FKeysTaken;
            if (nativeKeyPress(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::ShortcutOverride: {
            // Keep the form's shortcuts from taking the edit's editing keys.
            auto* key = static_cast<QKeyEvent*>(event);
            // Accepting the override delivers the key as a KeyPress instead of a shortcut, and the
            // KeyPress case then drops it.
            if (FReadOnly && isEditingKey(key)) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::InputMethod:
        case QEvent::Drop:
            if (FReadOnly)
                return true;
            break;
        case QEvent::MouseButtonRelease:
            // Middle-button paste.
            if (FReadOnly && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                return true;
            update();
            break;
        case QEvent::FocusIn:
            // Selected once the edit has taken the focus in, unless a key typed right after
            // the focus came (waiting behind it on a busy machine) was taken first: the
            // selection would make the next key overwrite it.
            if (FAutoSelect && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
                QTimer::singleShot(0, FEdit, [this, keys = FKeysTaken] {
                    // Example: focus arrives with the count at 5 and a key makes it 6 before the
                    // timer runs, so nothing is selected.
                    if (FKeysTaken == keys)
                        FEdit->selectAll();
                });
            nativeFocusIn();
            update();
            break;
        case QEvent::FocusOut:
            nativeFocusOut(QApplication::focusWidget());
            update();
            break;
        default:
            break;
        }
    }
    // Events not consumed above go on to the line edit as usual.
    return QWidget::eventFilter(watched, event);
}
