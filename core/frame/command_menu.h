// Builds GTK pop-up menus from the menu model. Each command item takes its
// text, check mark and sensitivity from the command table for the context
// given, and runs the command sink when chosen. Menus are built afresh each
// time they are shown, so they always reflect the current state.
// Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <vector>

#include "core/tabstrip/command_table.h"
#include "core/tabstrip/main_menu_model.h"

namespace zv {

using CommandSink = std::function<void(int command)>;

// A floating GtkMenu (the caller pops it up; it frees itself when hidden).
GtkWidget* BuildCommandMenu(const std::vector<MenuItem>& items, const CommandContext& context,
                            const CommandSink& sink);

// Pops a menu up at the pointer (or below `anchor` when given).
void PopUpMenu(GtkWidget* menu, const GdkEvent* trigger, GtkWidget* anchor = nullptr);
// Pops a menu up below `area` (in `widget`'s coordinates), for the event
// being handled now.
void PopUpMenuBelow(GtkWidget* menu, GtkWidget* widget, const GdkRectangle& area);

}  // namespace zv
