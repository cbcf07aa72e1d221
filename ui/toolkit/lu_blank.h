// An empty spacer: it only takes room in its group.
#pragma once

#include "ui/toolkit/ldui_base.h"

namespace zv {

class LUBlank : public LDUIBase {
 public:
  LUBlank(int width, int height) { Resize(width, height); }
};

}  // namespace zv
