// Prefix matching of candidate rows against the text typed in the address
// bar, and the inline completion that the first match offers.
//
// The typed text T loses a leading "http://"; a candidate matches when its
// address without "http://" (first pass) or without "http://" and then
// "www." (second pass) begins with T, without case. Pure function.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/address/list_row.h"

namespace zv::address {

// What the box shows when it completes inline: `box_text` with everything
// from `selection_start` (a byte offset) selected, and the full address the
// completion stands for.
struct InlineCompletion {
  std::string box_text;
  std::size_t selection_start = 0;
  std::string address;
};

struct MatchResult {
  // First-pass matches, then second-pass ones; each candidate once.
  std::vector<ListRow> matches;
  std::optional<InlineCompletion> completion;  // offered by the first match
};

// `typed` is the text as the user typed it (left-trimmed).
MatchResult MatchCandidates(const std::vector<ListRow>& candidates, std::string_view typed);

// The typed text as matched: without a leading "http://".
std::string_view MatchKey(std::string_view typed);

}  // namespace zv::address
