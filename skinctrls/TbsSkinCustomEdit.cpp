/*
 * Paints the frame and background behind the native line edit, either from the skin section's
 * picture or from system colours, and keeps that edit inside the geometry's text rectangle. Each
 * call to geometryNow, recreateNative or ApplySkin reloads the section first, so a change of skin
 * data shows on the next layout or paint. FMouseIn and the edit's focus choose the active face and
 * font colour. In button mode, mouse events drive FButtonHot and FButtonPressed, and a release
 * inside the button or F4/Alt+Down fires OnButtonClick. recreateNative must follow any change of
 * font, skin or button mode, because it resets the edit's palette, font and placement.
 */
#include "TbsSkinCustomEdit.h"

#include "EventDispatch.h"
#include "SkinCompose.h"
#include "SkinDataLink.h"
#include "SkinLookup.h"
#include "SkinPalette.h"

#include <QMouseEvent>
#include <QPainter>

TbsSkinCustomEdit::TbsSkinCustomEdit(QWidget* parent, TComponent* owner)
    : TbsCustomEdit(parent, owner), FDefaultFont(defaultSkinFont())
{
    // renderFace fills the whole W×H bitmap and paintEvent draws all of it, so Qt need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With tracking on, moves without a pressed button still reach mouseMoveEvent, which keeps the
    // button's hot state current. Tracking on the native edit gives eventFilter the moves over the
    // text.
    setMouseTracking(true);
    FEdit->setMouseTracking(true);
    resize(121, 20);
    // FIndex is still -1 here, so this places the edit with the default, unskinned geometry.
    recreateNative();
}

void TbsSkinCustomEdit::setSkinData(TbsSkinData* value)
{
    relinkSkinData(*this, FSkinData, value);
    if (value && skinIsLoaded(value))
        ApplySkin();
}

void TbsSkinCustomEdit::notification(TComponent* component, Operation operation)
{
    // Once the skin data goes away, isSkinned is false and the next paint falls back to the
    // system-drawn frame.
    if (isSkinDataRemoval(FSkinData, component, operation)) {
        FSkinData = nullptr;
        FIndex = -1;
    }
    TComponent::notification(component, operation);
}

void TbsSkinCustomEdit::setDefaultFont(const QFont& value)
{
    FDefaultFont = value;
    if (!isSkinned())
        recreateNative();
}

void TbsSkinCustomEdit::setDefaultWidth(int value)
{
    FDefaultWidth = value;
    // Only an unskinned edit follows the default size; a skinned one takes its height from the
    // section.
    if (!isSkinned() && value > 0)
        resize(value, height());
}

void TbsSkinCustomEdit::setDefaultHeight(int value)
{
    FDefaultHeight = value;
    if (!isSkinned() && value > 0)
        resize(width(), value);
}

void TbsSkinCustomEdit::setButtonMode(bool value)
{
    FButtonMode = value;
    recreateNative();
    update();
}

void TbsSkinCustomEdit::setEditPasswordChar(QChar value)
{
    FPasswordChar = value;
    FEdit->setEchoMode(value.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    // The native edit masks with the style's own character unless told which one to use. It
    // reads the character when its style changes, which replacing one sheet by another is not.
    FEdit->setStyleSheet(QString());
    FEdit->setStyleSheet(value.isNull() ? QString()
                                        : QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                              .arg(value.unicode()));
    recreateNative();
}

void TbsSkinCustomEdit::setAlignment(Qt::Alignment value)
{
    // Vertical alignment is always centred; only the horizontal bits are kept, which is all
    // Alignment() returns.
    FEdit->setAlignment((value & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

void TbsSkinCustomEdit::LoadSkinSection()
{
    const auto found = findSkinSection(FSkinData, FSkinDataName);
    // A section that is found but is not an edit still sets FIndex while FSection keeps its old
    // contents, so callers also test FSection.isEdit.
    FIndex = found ? found->index : -1;
    if (found && found->isEdit) {
        FSection = *found;
        // Empty active rectangles fall back to the normal ones: the hovered face then looks like
        // the plain face, and a pressed button like a hot one.
        if (FSection.activeSkinRect.isEmpty())
            FSection.activeSkinRect = FSection.geometry.skinRect;
        if (FSection.downButtonRect.isEmpty())
            FSection.downButtonRect = FSection.activeButtonRect;
    }
}

EditGeometry TbsSkinCustomEdit::geometryNow()
{
    LoadSkinSection();
    if (isSkinned() && FSection.isEdit)
        return skinnedEditGeometry(FSection.geometry.clientRect, FSection.buttonRect, FSection.geometry.rightTop,
                                   FSection.geometry.skinWidth(), width());
    return defaultEditGeometry(width(), height(), FButtonMode);
}

void TbsSkinCustomEdit::setFontColor(int bgr)
{
    // The disabled group keeps "disabledfontcolor": hovering or focusing changes only the
    // colour of an enabled edit.
    QPalette pal = FEdit->palette();
    pal.setColor(QPalette::Active, QPalette::Text, colorFromBgr(bgr));
    pal.setColor(QPalette::Inactive, QPalette::Text, colorFromBgr(bgr));
    FEdit->setPalette(pal);
}

void TbsSkinCustomEdit::recreateNative()
{
    LoadSkinSection();
    const bool skinned = isSkinned() && FSection.isEdit;
    QFont font = FDefaultFont;
    QPalette pal = FEdit->palette();
    // A transparent base lets the native edit draw only its text over the face painted by this
    // widget.
    pal.setColor(QPalette::Base, Qt::transparent);
    if (skinned) {
        if (FUseSkinFont)
            font = skinFont(FSection.font);
        // The active colour applies while the edit has focus or the mouse is over it; the enter,
        // leave and focus handlers keep to the same rule.
        const QColor c = colorFromBgr(hasFocus() || FMouseIn ? FSection.activeFontColor : FSection.font.color);
        pal.setColor(QPalette::Active, QPalette::Text, c);
        pal.setColor(QPalette::Inactive, QPalette::Text, c);
        pal.setColor(QPalette::Disabled, QPalette::Text, colorFromBgr(FSection.disabledFontColor));
    } else {
        pal.setColor(QPalette::Active, QPalette::Text, sysColor(SysColor::WindowText));
        pal.setColor(QPalette::Inactive, QPalette::Text, sysColor(SysColor::WindowText));
        pal.setColor(QPalette::Disabled, QPalette::Text, sysColor(SysColor::GrayText));
    }
    // Selection colours are always the system's, skinned or not.
    pal.setColor(QPalette::Highlight, sysColor(SysColor::Highlight));
    pal.setColor(QPalette::HighlightedText, sysColor(SysColor::HighlightText));
    FEdit->setPalette(pal);
    FEdit->setFont(font);
    // Native margins: 2 on the left, none on the right.
    FEdit->setTextMargins(2, 0, 0, 0);
    FEdit->setGeometry(geometryNow().textRect.toQRect());
    update();
}

void TbsSkinCustomEdit::ApplySkin()
{
    LoadSkinSection();
    if (!isSkinned() || !FSection.isEdit) {
        if (FDefaultWidth > 0)
            resize(FDefaultWidth, height());
        if (FDefaultHeight > 0)
            resize(width(), FDefaultHeight);
    } else {
        // Width is kept; only the height is forced to the skin's.
        resize(width(), FSection.geometry.skinHeight());
    }
    recreateNative();
}

void TbsSkinCustomEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resizing from inside resizeEvent can enter this method again; FFitting makes that nested
    // call skip the fitting and only place the edit. Example: skin height 21 and a resize to 30
    // gives back 21.
    if (!FFitting) {
        LoadSkinSection();
        if (isSkinned() && FSection.isEdit && height() != FSection.geometry.skinHeight()) {
            FFitting = true;
            resize(width(), FSection.geometry.skinHeight());
            FFitting = false;
        }
    }
    FEdit->setGeometry(geometryNow().textRect.toQRect());
    update();
}

QImage TbsSkinCustomEdit::renderFace()
{
    const int W = width(), H = height();
    QImage bitmap(W, H, QImage::Format_ARGB32_Premultiplied);
    const EditGeometry geo = geometryNow();
    QPainter p(&bitmap);
    const bool active = FMouseIn || FEdit->hasFocus();
    if (isSkinned() && FSection.isEdit && !FSection.picture.isNull()) {
        bitmap.fill(sysColor(SysColor::Window));
        const SkinGeometry& g = FSection.geometry;
        // The two numbers passed are leftTop.x and the distance from rightTop.x to the skin's
        // right edge (skin width 100, rightTop.x 92 → 8).
        const QImage face = ComposeHorizontalImage(W, FSection.picture, active ? FSection.activeSkinRect : g.skinRect,
                                                   g.leftTop.x(), g.skinWidth() - g.rightTop.x());
        // Source copies the face with its alpha over the window fill. SourceOver then lets the
        // button piece's transparent pixels show the face.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, face);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (FButtonMode) {
            // Priority: the disabled image if the section has one, then pressed-and-hot, then hot.
            // Otherwise nothing is drawn, so the face's own button shows, even while the button is
            // pressed with the pointer off it.
            SkinRect img;
            if (!isEnabled() && !FSection.unenabledButtonRect.isEmpty())
                img = FSection.unenabledButtonRect;
            else if (FButtonPressed && FButtonHot)
                img = FSection.downButtonRect;
            else if (FButtonHot)
                img = FSection.activeButtonRect;
            if (!img.isEmpty())
                copySkinPiece(p, FSection.picture, img, geo.buttonPlace.left, geo.buttonPlace.top);
        }
        return bitmap;
    }

    bitmap.fill(sysColor(SysColor::Window));
    // `a` is the button's width from its left edge to the control's right side, and the frame
    // stops before it. Example: W 121, buttonPlace.left 104 gives a = 17 and an outer rectangle
    // 103 wide.
    const int a = FButtonMode ? W - geo.buttonPlace.left : 0;
    // The two frame colours swap when active, which inverts the bevel.
    const QColor outer = active ? sysColor(SysColor::BtnShadow) : sysColor(SysColor::BtnFace);
    const QColor inner = active ? sysColor(SysColor::BtnFace) : sysColor(SysColor::BtnShadow);
    p.setPen(outer);
    p.drawRect(0, 0, W - a - 1, H - 1);
    p.setPen(inner);
    p.drawRect(1, 1, W - a - 3, H - 3);
    if (FButtonMode) {
        QColor frame = sysColor(SysColor::BtnShadow), fill = sysColor(SysColor::BtnFace);
        if (FButtonPressed && FButtonHot) {
            frame = navyFrameColor();
            fill = downFillColor();
        } else if (FButtonHot) {
            frame = navyFrameColor();
            fill = hotFillColor();
        }
        const QRect place = geo.buttonPlace.toQRect();
        p.fillRect(place.adjusted(1, 1, -1, -1), fill);
        p.setPen(frame);
        p.drawRect(place.adjusted(0, 0, -1, -1));
    }
    return bitmap;
}

void TbsSkinCustomEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, renderFace());
}

void TbsSkinCustomEdit::setButtonHot(bool hot)
{
    // mouseMoveEvent calls this on every move; repainting only on a change avoids constant
    // updates.
    if (hot == FButtonHot)
        return;
    FButtonHot = hot;
    update();
}

void TbsSkinCustomEdit::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    FMouseIn = true;
    // A focused edit already has the active colour, so hover changes nothing then, and leaving
    // keeps it.
    if (isSkinned() && FSection.isEdit && !FEdit->hasFocus())
        setFontColor(FSection.activeFontColor);
    update();
    fireNotify(OnMouseEnter, this);
}

void TbsSkinCustomEdit::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    FMouseIn = false;
    if (isSkinned() && FSection.isEdit && !FEdit->hasFocus())
        setFontColor(FSection.font.color);
    // A press that was released outside the button keeps its pressed look until here.
    FButtonHot = false;
    FButtonPressed = false;
    update();
    fireNotify(OnMouseLeave, this);
}

void TbsSkinCustomEdit::nativeFocusIn()
{
    // While the mouse is in, the colour is already active and must stay so after focus leaves.
    if (isSkinned() && FSection.isEdit && !FMouseIn)
        setFontColor(FSection.activeFontColor);
}

void TbsSkinCustomEdit::nativeFocusOut(QWidget*)
{
    if (isSkinned() && FSection.isEdit && !FMouseIn)
        setFontColor(FSection.font.color);
}

void TbsSkinCustomEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (FButtonMode)
        setButtonHot(geometryNow().buttonPlace.containsExclusive(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TbsSkinCustomEdit::mousePressEvent(QMouseEvent* event)
{
    // A press on the button stops here: the base handler does not run, and focus only moves on a
    // release inside the button.
    if (FButtonMode && event->button() == Qt::LeftButton
        && geometryNow().buttonPlace.containsExclusive(event->position().toPoint())) {
        FButtonHot = true;
        FButtonPressed = true;
        update();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TbsSkinCustomEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click presses the button again, so its release fires OnButtonClick a second
    // time.
    mousePressEvent(event);
}

bool TbsSkinCustomEdit::isButtonKey(const QKeyEvent* event)
{
    // The keypad flag is ignored, so Alt with the keypad's Down arrow counts. F4 must come with no
    // other modifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_F4 && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_Down && mods == Qt::AltModifier);
}

bool TbsSkinCustomEdit::nativeKeyPress(QKeyEvent* event)
{
    if (FButtonMode && isButtonKey(event)) {
        fireNotify(OnButtonClick, this);
        return true;
    }
    return TbsCustomEdit::nativeKeyPress(event);
}

void TbsSkinCustomEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (FButtonMode && event->button() == Qt::LeftButton && FButtonPressed
        && geometryNow().buttonPlace.containsExclusive(event->position().toPoint())) {
        FButtonPressed = false;
        update();
        // Focus reaches the edit before the handler runs, so the handler sees the edit focused.
        if (!FEdit->hasFocus())
            FEdit->setFocus(Qt::MouseFocusReason);
        fireNotify(OnButtonClick, this);
        return;
    }
    // Released elsewhere: no click; the pressed look stays until the mouse leaves.
    QWidget::mouseReleaseEvent(event);
}

void TbsSkinCustomEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The disabled button image and the disabled text colour show only after a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
}

bool TbsSkinCustomEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The native edit covers the text rectangle, so moves over it come here rather than to
    // mouseMoveEvent. Without this, the button would stay hot after the pointer slides off it onto
    // the text.
    if (watched == FEdit && event->type() == QEvent::MouseMove && FButtonHot)
        setButtonHot(false);
    return TbsCustomEdit::eventFilter(watched, event);
}
