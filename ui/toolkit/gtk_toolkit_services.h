// Puts the GTK tool-tip window and popup factory into ToolkitContext, unless
// the program set its own. Called by every UIHostArea; safe to call again.
// Interface thread only.
#pragma once

namespace zv {

void InstallGtkToolkitServices();

}  // namespace zv
