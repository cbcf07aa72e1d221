// The frame's small modal questions share one shape: a fixed-size dialog
// with "确定" (the default) and "取消", content padded by 12 pixels.
#pragma once

#include <gtk/gtk.h>

namespace zv {

GtkWidget* NewOkCancelDialog(const char* title, GtkWindow* parent);

}  // namespace zv
