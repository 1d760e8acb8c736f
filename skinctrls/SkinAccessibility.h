#pragma once
// What the skinned controls tell assistive technology (screen readers, test clients on the
// accessibility bus). The controls draw themselves, so Qt's own interfaces see only plain
// widgets ("filler", no name, no action); the factory installed here describes each control
// by what it draws: buttons with their caption and a press action, edits and the memo named by
// their label, the button inside an edit as a button of its own, the gauge as a progress bar
// with its value. Nothing drawn changes.

#include <QString>

class QLabel;
class QWidget;

namespace SkinAccessibility {

// Installs the interfaces' factory; once per process, later calls do nothing.
void install();

// The label that names a control: a sibling label whose buddy is the control (or a widget
// inside it), else the nearest sibling label starting to its left on the same row. nullptr for
// none.
QLabel* labelOf(const QWidget* control);

// The control's name for assistive technology: its accessible name when set, else its
// label's text without the mnemonic marker.
QString nameOf(const QWidget* control);

// Names the native edit or memo inside each skinned edit and memo of `window` (they take
// the focus, so they are what a screen reader announces) and makes the first control after
// each label its buddy, so that the label reports what it labels.
void nameControlsOf(QWidget* window);

}
