/*
 * Runs one level of a skinned menu as a borderless pop-up widget. Show builds one TbsSkinMenuItem
 * per visible entry from a start index, sizes the window through menuWindowSize, lays the items
 * out in the items rectangle, places the window through menuPosition, then highlights the first
 * enabled item that is not a separator. Three timers drive it after that. The mouse timer feeds
 * the cursor to trackMouse, which highlights items or sets the scroll direction. The scroll timer
 * calls scrollBy while the cursor rests on an arrow band, and the morph timer steps items that
 * blend their highlight. Highlight changes go through setActive, which asks the owning TbsSkinMenu
 * to open or close deeper levels by this window's index. runItem either opens a submenu or closes
 * the whole menu and clicks the entry.
 */
#include "TbsSkinPopupWindow.h"

#include "FontMapper.h"
#include "MenuGeometry.h"
#include "SkinCompose.h"
#include "SkinMenuEntry.h"
#include "SkinObjectData.h"
#include "SkinWindowData.h"
#include "SystemColors.h"
#include "TbsSkinData.h"
#include "TbsSkinMenu.h"

#include <QAccessible>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

SkinRect toSkin(const TbsRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// Describes a picture as SkinGeometry: the four corner anchor points from the data, the whole
// picture as the skin rectangle, and the items rectangle as the client area. It serves both the
// window picture and the mask picture, so skinRect follows whichever picture is passed.
SkinGeometry popupGeometry(const TbsDataSkinPopupWindow& d, const QImage& picture)
{
    SkinGeometry g;
    g.leftTop = d.LeftTopPoint.toQPoint();
    g.rightTop = d.RightTopPoint.toQPoint();
    g.leftBottom = d.LeftBottomPoint.toQPoint();
    g.rightBottom = d.RightBottomPoint.toQPoint();
    g.skinRect = SkinRect(0, 0, picture.width(), picture.height());
    g.clientRect = toSkin(d.ItemsRect);
    return g;
}

// Stretches the geometry to a W×H window: the right-hand points move by the width gain dx, the
// bottom points by the height gain dy, the left-top point stays, and the client rectangle grows by
// the same amounts. Example: a 100×80 picture fitted to 160×80 gives dx 60 and dy 0, so a client
// right edge at 90 becomes 150.
FittedGeometry fitted(const SkinGeometry& g, int W, int H)
{
    const int dx = W - g.skinWidth(), dy = H - g.skinHeight();
    FittedGeometry f;
    f.leftTop = g.leftTop;
    f.rightTop = g.rightTop + QPoint(dx, 0);
    f.leftBottom = g.leftBottom + QPoint(0, dy);
    f.rightBottom = g.rightBottom + QPoint(dx, dy);
    f.clientRect = {g.clientRect.left, g.clientRect.top, g.clientRect.right + dx, g.clientRect.bottom + dy};
    return f;
}

}

// The popup window data is taken only when the skin is not empty, names a window picture, and that
// picture is found; otherwise FData stays null, skinned() is false, and the window sizes and
// paints itself with system colors.
TbsSkinPopupWindow::TbsSkinPopupWindow(TbsSkinMenu* menu, TbsSkinData* skin)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), FMenu(menu), FSkin(skin)
{
    // A menu never takes the focus from the form it belongs to.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing the window only hides it; it is not deleted here.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    if (skin && !skin->IsEmpty() && skin->PopupWindowData().WindowPictureIndex != -1) {
        FData = &skin->PopupWindowData();
        FWindowPicture = skin->ActivePicture(FData->WindowPictureIndex);
        FMaskPicture = skin->ActivePicture(FData->MaskPictureIndex);
        // Sizing and painting dereference FWindowPicture whenever skinned() holds, so a window
        // picture that is missing drops the skin data altogether.
        if (!FWindowPicture)
            FData = nullptr;
    }
    if (skin && !skin->IsEmpty())
        for (const auto& o : skin->ObjectDataList())
            if (auto* item = dynamic_cast<TbsDataSkinMenuItem*>(o.get())) {
                // Only the first menu item data object in the skin's object list is used, and it
                // serves every item.
                FItemData = item;
                break;
            }
    // This is the unskinned font; Show replaces it with the skin's font when skinned() holds.
    setFont(FMenu->DefItemFont);
    FMouseTimer.setInterval(50);
    FScrollTimer.setInterval(100);
    FMorphTimer.setInterval(20);
    // Each mouse tick hands the cursor's current position, mapped into this window, to trackMouse,
    // which ignores ticks where the cursor has not moved.
    connect(&FMouseTimer, &QTimer::timeout, this, [this] { trackMouse(mapFromGlobal(QCursor::pos())); });
    connect(&FScrollTimer, &QTimer::timeout, this, [this] { scrollStep(); });
    connect(&FMorphTimer, &QTimer::timeout, this, [this] { morphTick(); });
}

TbsSkinPopupWindow::~TbsSkinPopupWindow() = default;

// A startIndex below zero counts as zero. Hidden entries get no item, so item indices can differ
// from entry indices.
void TbsSkinPopupWindow::Show(const QRect& anchor, SkinMenuEntry* entry, int startIndex, bool submenu, bool upward)
{
    FEntry = entry;
    const bool isSkinned = skinned();
    const QImage* itemPicture = FItemData ? FSkin->ActivePicture(FItemData->ActivePictureIndex) : nullptr;
    // Without the item picture, the item data's skin rectangles are emptied, so the item heights
    // computed below start from a zero skin height.
    if (FItemData && !itemPicture) {
        FItemData->SkinRect = TbsRect{};
        FItemData->ActiveSkinRect = TbsRect{};
    }
    for (size_t i = size_t(std::max(0, startIndex)); i < entry->Items.size(); ++i) {
        SkinMenuEntry* e = entry->Items[i].get();
        if (e->Visible)
            FItems.push_back(std::make_unique<TbsSkinMenuItem>(this, e, isSkinned ? FItemData : nullptr, itemPicture));
    }
    if (isSkinned) {
        // The skinned font comes from the item data's stored name bytes and height, then takes its
        // four style flags.
        QFont f = FontMapper::makeFontFromBytes(FItemData->FontName, FItemData->FontHeight);
        f.setBold(FItemData->FontStyle.Bold);
        f.setItalic(FItemData->FontStyle.Italic);
        f.setUnderline(FItemData->FontStyle.Underline);
        f.setStrikeOut(FItemData->FontStyle.StrikeOut);
        setFont(f);
    }
    // Size.
    const QFontMetrics fm(font());
    MenuSizeInput in;
    in.skinned = isSkinned;
    for (const auto& item : FItems) {
        const bool separator = item->Entry->isSeparator();
        in.itemHeights.push_back(menuItemHeight(isSkinned, separator,
                                                isSkinned ? FItemData->SkinRect.height() : 0,
                                                isSkinned ? FItemData->DividerRect.height() : 0, FMenu->DefItemHeight));
        QString text = item->Entry->displayCaption();
        if (!item->Entry->ShortCut.isEmpty())
            text += QStringLiteral("  ") + item->Entry->ShortCut.toString(QKeySequence::NativeText);
        // The width counts the caption plus two spaces and the shortcut, plus 2 pixels. Example: a
        // 60-pixel caption, 8 pixels of spaces and a 30-pixel shortcut give 100.
        in.widestText = std::max(in.widestText, fm.horizontalAdvance(text) + 2);
    }
    if (isSkinned) {
        in.windowPictureWidth = FWindowPicture->width();
        in.windowPictureHeight = FWindowPicture->height();
        in.itemsRect = toSkin(FData->ItemsRect);
        in.itemSkinWidth = FItemData->SkinRect.width();
        in.itemTextWidth = FItemData->TextRect.width();
    }
    // menuWindowSize weighs the work-area height to decide whether the menu must scroll, and
    // FScroll keeps that answer.
    in.workAreaHeight = FMenu->workArea().height();
    const MenuSize size = menuWindowSize(in);
    FScroll = size.scroll;
    resize(size.size);
    const int W = size.size.width(), H = size.size.height();
    // The unskinned items rectangle is inset 2 pixels, which leaves room for the two 1-pixel
    // outlines that paintEvent draws.
    if (isSkinned)
        FItemsRect = fitted(popupGeometry(*FData, *FWindowPicture), W, H).clientRect;
    else
        FItemsRect = {2, 2, W - 2, H - 2};
    // layoutItems reads FItemsRect and FScroll, so it must follow both assignments.
    layoutItems();
    if (isSkinned && FMaskPicture) {
        SkinGeometry g = popupGeometry(*FData, *FMaskPicture);
        // The mask picture is stretched with its own geometry, the same way as the window picture,
        // so the window's shape matches its stretched face.
        setMask(FourPointMaskRegion(*FMaskPicture, g, fitted(g, W, H), W, H));
    }
    MenuPositionInput pos;
    pos.anchor = anchor;
    pos.workArea = FMenu->workArea();
    pos.size = size.size;
    pos.itemsTop = FItemsRect.top;
    pos.submenu = submenu;
    pos.upward = upward;
    pos.scroll = FScroll;
    const MenuPosition where = menuPosition(pos);
    FFlipped = where.flipped;
    move(where.topLeft);
    show();
    raise();
    // Assistive technology hears of the menu before the item it highlights.
    QAccessibleEvent started(this, QAccessible::PopupMenuStart);
    QAccessible::updateAccessibility(&started);
    // The highlight on opening passes byMouse false, so no submenu timer starts before the mouse
    // has moved. With no enabled non-separator item, FActiveIndex stays -1.
    FMouseTimer.start();
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Entry->Enabled && !FItems[i]->Entry->isSeparator()) {
            setActive(int(i), false);
            break;
        }
}

// Heights follow the same rule as in Show. layoutMenuItems places the items from FFirstVisible and
// marks the ones that fit; itemAt and paintEvent skip items not marked visible.
void TbsSkinPopupWindow::layoutItems()
{
    std::vector<int> heights;
    for (const auto& item : FItems) {
        const bool separator = item->Entry->isSeparator();
        heights.push_back(menuItemHeight(skinned(), separator, skinned() ? FItemData->SkinRect.height() : 0,
                                         skinned() ? FItemData->DividerRect.height() : 0, FMenu->DefItemHeight));
    }
    const auto placed = layoutMenuItems(FItemsRect, heights, FFirstVisible, FScroll);
    for (size_t i = 0; i < FItems.size(); ++i) {
        FItems[i]->ItemRect = placed[i].rect;
        FItems[i]->Visible = placed[i].visible;
    }
    update();
}

// Unskinned arrow bands lie 3 pixels in from the window edges; skinned ones are 10-pixel bands at
// the top and bottom of the items rectangle. Items scrolled under a band are still drawn.
SkinRect TbsSkinPopupWindow::upArrowRect() const
{
    if (!skinned())
        return {3, 3, width() - 3, 13};
    return {FItemsRect.left, FItemsRect.top, FItemsRect.right, FItemsRect.top + 10};
}

SkinRect TbsSkinPopupWindow::downArrowRect() const
{
    if (!skinned())
        return {3, height() - 10, width() - 3, height() - 3};
    return {FItemsRect.left, FItemsRect.bottom - 10, FItemsRect.right, FItemsRect.bottom};
}

// The first visible item whose rectangle holds p (exclusive edges) wins; -1 means a gap, a border
// or no item.
int TbsSkinPopupWindow::itemAt(QPoint p) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Visible && FItems[i]->ItemRect.containsExclusive(p))
            return int(i);
    return -1;
}

void TbsSkinPopupWindow::leaveItem(int index)
{
    // Out-of-range indices, including -1 for no highlight, are ignored.
    if (index < 0 || index >= int(FItems.size()))
        return;
    TbsSkinMenuItem& item = *FItems[size_t(index)];
    item.Active = false;
    // A submenu still waiting to open for this item is cancelled.
    FMenu->stopSubmenuTimer(&item);
    startItemChange(item);
}

void TbsSkinPopupWindow::startItemChange(const TbsSkinMenuItem& item)
{
    if (item.morphs())
        FMorphTimer.start();
    update();
}

void TbsSkinPopupWindow::morphTick()
{
    bool stepped = false;
    for (const auto& item : FItems)
        if (item->morphs() && item->CanMorph()) {
            item->MorphStep();
            stepped = true;
        }
    // The timer stops at the first tick where no item could step, which is one tick after the last
    // step.
    if (!stepped)
        FMorphTimer.stop();
    update();
}

void TbsSkinPopupWindow::setActive(int index, bool byMouse)
{
    // Re-highlighting the item that is already active changes nothing; the only thing it may do is
    // start the submenu timer.
    if (index == FActiveIndex && index >= 0 && FItems[size_t(index)]->Active) {
        // An item highlighted on opening or by a key opens its submenu when the mouse rests
        // on it, as one entered by the mouse does.
        TbsSkinMenuItem& item = *FItems[size_t(index)];
        // No timer starts while the submenu is already open (Down) or its timer is already
        // pending, so repeated mouse ticks do not restart it.
        if (byMouse && !item.Down && !item.Entry->Items.empty() && !FMenu->submenuTimerPendingFor(&item))
            FMenu->startSubmenuTimer(this, &item);
        return;
    }
    // level is this window's place among the menu's open windows, so level + 1 is the submenu it
    // opened.
    const int level = FMenu->indexOf(this);
    // The old item is left before FActiveIndex changes.
    if (FActiveIndex != -1 && FActiveIndex != index)
        leaveItem(FActiveIndex);
    FActiveIndex = index;
    if (index < 0)
        return;
    TbsSkinMenuItem& item = *FItems[size_t(index)];
    item.Active = true;
    startItemChange(item);
    // The menu never takes the keyboard focus; the highlighted item is what has it for the
    // clerk, and what a screen reader reads out.
    QAccessibleEvent focused(this, QAccessible::Focus);
    // The accessible child index is the item index.
    focused.setChild(index);
    QAccessible::updateAccessibility(&focused);
    // Another item's open submenu closes back.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (int(i) != index && FItems[i]->Down) {
            FItems[i]->Down = false;
            startItemChange(*FItems[i]);
            FMenu->CloseFrom(level + 1);
        }
    // An item whose submenu is open keeps it and only deeper windows close: at level 0,
    // CloseFrom(2) keeps level 1. A leaf closes any submenu. An item with a submenu highlighted by
    // a key opens nothing; Right or Return opens it.
    if (item.Down) {
        FMenu->CloseFrom(level + 2);
    } else {
        if (item.Entry->Items.empty()) {
            FMenu->CloseFrom(level + 1);
        } else if (byMouse) {
            FMenu->CloseFrom(level + 1);
            FMenu->startSubmenuTimer(this, &item);
        }
    }
    update();
}

void TbsSkinPopupWindow::trackMouse(QPoint local)
{
    // A closed window waits for its deletion; a tick of its timer until then must not act
    // on the menu, whose open windows it is no longer one of.
    if (local == FLastMouse || FMenu->indexOf(this) < 0)
        return;
    FLastMouse = local;
    const bool inside = rect().contains(local);
    if (FScroll) {
        // Leaving the window leaves the arrow areas too.
        const int direction = !inside                                     ? 0
                              : upArrowRect().containsExclusive(local)   ? -1
                              : downArrowRect().containsExclusive(local) ? 1
                                                                         : 0;
        // The timer is switched only when the direction changes, so resting on an arrow does not
        // restart it on each tick.
        if (direction != FScrollDirection) {
            FScrollDirection = direction;
            if (direction != 0)
                FScrollTimer.start();
            else
                FScrollTimer.stop();
            update();
        }
        // While the cursor is on an arrow band, the items under it are not highlighted.
        if (direction != 0)
            return;
    }
    if (!inside)
        return;
    const int index = itemAt(local);
    if (index < 0)
        return;
    const SkinMenuEntry* e = FItems[size_t(index)]->Entry;
    // Gaps, disabled items and separators leave the current highlight as it is.
    if (!e->Enabled || e->isSeparator())
        return;
    setActive(index, true);
}

// Returns false when nothing can move: up when already at the top, down when there are no items or
// the last item is already shown. The clamp keeps the first index in 0..n-1; for example n 10,
// first 8 and delta 5 give 9.
bool TbsSkinPopupWindow::scrollBy(int delta)
{
    const int n = int(FItems.size());
    if (delta < 0 && FFirstVisible == 0)
        return false;
    if (delta > 0 && (n == 0 || FItems.back()->Visible))
        return false;
    FFirstVisible = std::clamp(FFirstVisible + delta, 0, std::max(0, n - 1));
    layoutItems();
    return true;
}

void TbsSkinPopupWindow::scrollStep()
{
    // Scrolling stops once the cursor has left the arrows or the end is reached.
    if (FScrollDirection == 0 || !scrollBy(FScrollDirection))
        FScrollTimer.stop();
}

void TbsSkinPopupWindow::runItem(int index)
{
    if (index < 0 || index >= int(FItems.size()))
        return;
    TbsSkinMenuItem& item = *FItems[size_t(index)];
    // Nothing runs for an item whose submenu is already open, a disabled item or a separator.
    if (item.Down || !item.Entry->Enabled || item.Entry->isSeparator())
        return;
    if (item.Entry->Items.empty()) {
        SkinMenuEntry* entry = item.Entry;
        // The submenu timer is stopped first, so no submenu opens after the menu has closed; the
        // entry's click runs with the menu already gone.
        FMenu->stopSubmenuTimer();
        FMenu->CloseAll(); // frees this window later; entry belongs to the caller's menu
        entry->Click();
    } else {
        // The item's submenu opens at the level next to this window.
        FMenu->openSubmenu(FMenu->indexOf(this), &item);
    }
}

void TbsSkinPopupWindow::clickItem(int index)
{
    if (index < 0 || index >= int(FItems.size()))
        return;
    const SkinMenuEntry* entry = FItems[size_t(index)]->Entry;
    // The mouse does not highlight these, and a release over an item not highlighted runs
    // nothing.
    if (!entry->Enabled || entry->isSeparator())
        return;
    // The item takes the highlight first, so the submenu opened by runItem belongs to the
    // highlighted item and the focus event has been sent.
    setActive(index, true);
    runItem(index);
}

bool TbsSkinPopupWindow::isOpen() const { return FMenu->indexOf(this) >= 0; }

bool TbsSkinPopupWindow::handleKey(int key, const QString& text)
{
    const int level = FMenu->indexOf(this);
    switch (key) {
    case Qt::Key_Return:
    // With no highlight, runItem ignores -1, but the key still counts as used.
    case Qt::Key_Enter: runItem(FActiveIndex); return true;
    case Qt::Key_Escape:
        // The top-level window ends the whole menu, and the form hears of it.
        if (level == 0)
            FMenu->CloseAll();
        else
            FMenu->CloseFrom(level);
        return true;
    case Qt::Key_Left:
        // Left closes the deepest open window, whichever window got the key, and never the
        // top-level one.
        if (FMenu->count() >= 2)
            FMenu->CloseFrom(FMenu->count() - 1);
        return true;
    case Qt::Key_Right:
        if (FActiveIndex >= 0 && !FItems[size_t(FActiveIndex)]->Entry->Items.empty())
            FMenu->openSubmenu(level, FItems[size_t(FActiveIndex)].get());
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const bool forward = key == Qt::Key_Down;
        std::vector<MenuKeyItem> keys;
        for (const auto& item : FItems)
            keys.push_back({item->Entry->Enabled, item->Entry->isSeparator()});
        // A result below zero means no item qualified; the key is used and the highlight stays.
        const int found = searchMenuItem(keys, FActiveIndex, forward);
        if (found < 0)
            return true;
        // Scrolling is left alone while the mouse is scrolling through an arrow.
        if (FScroll && FScrollDirection == 0) {
            // Scroll until the found item is shown.
            while (!FItems[size_t(found)]->Visible && scrollBy(forward ? 1 : -1)) {
            }
            while (FItems[size_t(found)]->Visible == false && found < FFirstVisible && scrollBy(-1)) {
            }
        }
        setActive(found, false);
        return true;
    }
    default: break;
    }
    // The first item whose accelerator matches the lower-cased first character takes the highlight
    // even when disabled; only an enabled one then runs.
    if (!text.isEmpty()) {
        const QChar c = text.at(0).toLower();
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i]->Entry->accelerator() == c) {
                setActive(int(i), false);
                if (FItems[i]->Entry->Enabled)
                    runItem(int(i));
                return true;
            }
    }
    // False lets the caller handle any other key.
    return false;
}

void TbsSkinPopupWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = itemAt(event->position().toPoint());
    // Only the highlighted item runs; runItem rejects a disabled one that an accelerator
    // highlighted.
    if (index >= 0 && index == FActiveIndex)
        runItem(index);
}

void TbsSkinPopupWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Every hide sends the end event, which pairs with the start event that Show sends.
    QAccessibleEvent ended(this, QAccessible::PopupMenuEnd);
    QAccessible::updateAccessibility(&ended);
}

void TbsSkinPopupWindow::paintEvent(QPaintEvent*)
{
    // Everything is drawn into an off-screen image first, then copied to the window in one draw.
    QImage buffer(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&buffer);
    const int W = width(), H = height();
    if (skinned()) {
        const SkinGeometry g = popupGeometry(*FData, *FWindowPicture);
        p.drawImage(0, 0, ComposeFourPointImage(W, H, *FWindowPicture, g.skinRect, g, fitted(g, W, H), true));
    } else {
        // The unskinned look has a 21-pixel button-face column at the left, a shadow outline and
        // an inner window-colored line; these two lines fill the 2-pixel inset of FItemsRect.
        p.fillRect(0, 0, W, H, SystemColors::color(SystemColor::Window));
        p.fillRect(0, 0, 21, H, SystemColors::color(SystemColor::ButtonFace));
        p.setPen(SystemColors::color(SystemColor::ButtonShadow));
        p.drawRect(0, 0, W - 1, H - 1);
        p.setPen(SystemColors::color(SystemColor::Window));
        p.drawRect(1, 1, W - 3, H - 3);
    }
    p.setFont(font());
    for (const auto& item : FItems)
        if (item->Visible)
            item->draw(p);
    if (FScroll) {
        // Draws an 8×4 filled triangle centered in the band, in the active color while the mouse
        // scrolls that way.
        auto arrow = [&](const SkinRect& r, bool up, bool activeDirection) {
            QColor c = skinned() ? SystemColors::fromColorValue(std::uint32_t(activeDirection ? FData->ScrollMarkerActiveColor
                                                                                              : FData->ScrollMarkerColor))
                                 : SystemColors::color(activeDirection ? SystemColor::ButtonText : SystemColor::ButtonShadow);
            // Example: the band {3, 3, 97, 13} gives cx 50 and cy 8, so the up triangle is
            // (46,10), (54,10), (50,6).
            const int cx = r.left + r.width() / 2, cy = r.top + r.height() / 2;
            QPolygon tri;
            if (up)
                tri << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 2);
            else
                tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 2);
            p.setPen(c);
            p.setBrush(c);
            p.drawPolygon(tri);
        };
        arrow(upArrowRect(), true, FScrollDirection < 0);
        arrow(downArrowRect(), false, FScrollDirection > 0);
    }
    p.end();
    QPainter out(this);
    out.drawImage(0, 0, buffer);
}
