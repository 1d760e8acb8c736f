#pragma once
// A window with a skinned frame as assistive technology reads it: a frame named by its title,
// whose caption buttons (close, maximize, minimize, roll-up, system menu), drawn by the skin
// rather than the window system, are buttons with a press action among its children.

namespace FrameAccessible {

// Installs the factories of framed windows and of their skinned menus (MenuAccessible); once
// per process, later calls do nothing.
void install();

}
