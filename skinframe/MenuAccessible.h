#pragma once
// The skinned menus as assistive technology reads them. Each open menu window draws its items
// itself, so its interface is a pop-up menu whose children are made up: menu items named by
// their caption as drawn (without the accelerator mark), disabled, checked and focused (the
// highlighted one) as drawn, a submenu's item with a pop-up, separators as separators, and a
// press action that does what a click on the item does. The window announces its start and
// its end, and the item it highlights (TbsSkinPopupWindow).

namespace MenuAccessible {

// Installs the menu windows' factory; once per process, later calls do nothing.
void install();

}
