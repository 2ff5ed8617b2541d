// Menu commands and enabling: what happens when an item is chosen and before menus are shown.
#pragma once

namespace platform::gui {

class MenuItem;

// Runs the chosen item's command as a command of its own (see startCommand): its own Action, then
// the front window's handler, then the application's; a quit item that nobody takes quits. Enabled
// states are brought up to date after.
void runMenuCommand(MenuItem& item);

// Enables each auto-enable item that has a handler on the front window or the application (or its
// own Action, or the platform's quit), disables the rest, then raises EnableMenuItems on the front
// window and on the application.
void updateMenuItems();

} // namespace platform::gui
