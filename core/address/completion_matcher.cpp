#include "core/address/completion_matcher.h"

#include "core/address/address_text.h"

namespace zv::address {

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kWww = "www.";

std::string_view FirstPassForm(std::string_view address) { return StripPrefixNoCase(address, kHttp); }

std::string_view SecondPassForm(std::string_view address) {
  return StripPrefixNoCase(StripPrefixNoCase(address, kHttp), kWww);
}

InlineCompletion CompletionFor(std::string_view typed, std::string_view key,
                               std::string_view stripped, const std::string& address) {
  InlineCompletion completion;
  completion.box_text = std::string(typed) + std::string(stripped.substr(key.size()));
  completion.selection_start = typed.size();
  completion.address = address;
  // A completion that spells about:blank shows an empty box with nothing selected, while address
  // still names the row.
  if (IsAboutBlank(completion.box_text)) {
    completion.box_text.clear();
    completion.selection_start = 0;
  }
  return completion;
}

}  // namespace

std::string_view MatchKey(std::string_view typed) { return StripPrefixNoCase(typed, kHttp); }

MatchResult MatchCandidates(const std::vector<ListRow>& candidates, std::string_view typed) {
  MatchResult result;
  const std::string_view key = MatchKey(typed);
  std::vector<bool> matched(candidates.size(), false);
  for (auto form : {FirstPassForm, SecondPassForm}) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const ListRow& candidate = candidates[i];
      const std::string_view stripped = form(candidate.address);
      if (matched[i] || !StartsWithNoCase(stripped, key)) continue;
      matched[i] = true;
      if (!result.completion) result.completion = CompletionFor(typed, key, stripped, candidate.address);
      result.matches.push_back(candidate);
    }
  }
  return result;
}

}  // namespace zv::address
