/*
 * Builds a row's first-column text by its kind: visit and search rows wrap the typed text in a
 * fixed phrase.
 */
#include "core/address/list_row.h"

namespace zv::address {

std::string RowAddressColumnText(const ListRow& row, std::string_view engine_name) {
  switch (row.kind) {
    case RowKind::kAddress:
      return row.address;
    case RowKind::kVisit:
      return "访问 " + row.address;
    case RowKind::kSearch:
      return "使用 " + std::string(engine_name) + " 搜索 " + row.address;
    case RowKind::kClearHistory:
      return "清空历史输入网址记录";
  }
  return row.address;
}

}  // namespace zv::address
