#include "core/address/completion_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::address {
namespace {

// Builds candidate rows with empty titles, because only addresses take part in matching.
std::vector<ListRow> Candidates(std::initializer_list<const char*> addresses) {
  std::vector<ListRow> rows;
  for (const char* address : addresses) rows.push_back({address, ""});
  return rows;
}

std::vector<std::string> Addresses(const std::vector<ListRow>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.address);
  return out;
}

TEST(CompletionMatcher, MatchesByBothPassesAndOffersTheFirstMatch) {
  struct Case {
    const char* name;
    const char* typed;
    std::vector<std::string> matches;
    const char* box_text;  // nullptr: no completion
    std::size_t selection_start;
    const char* completion;
  };
  const auto candidates = Candidates(
      {"http://www.game.com/", "http://gamebox.cn/play", "https://gallery.org/", "ftp://www.files.net"});
  const Case cases[] = {
      {"host start completes in the second pass", "ga",
       {"http://gamebox.cn/play", "http://www.game.com/"}, "gamebox.cn/play", 2,
       "http://gamebox.cn/play"},
      {"www start completes in the first pass", "www.g",
       {"http://www.game.com/"}, "www.game.com/", 5, "http://www.game.com/"},
      {"typed http prefix is kept as typed", "http://www.ga",
       {"http://www.game.com/"}, "http://www.game.com/", 13, "http://www.game.com/"},
      {"without case", "GAMEB", {"http://gamebox.cn/play"}, "GAMEBox.cn/play", 5,
       "http://gamebox.cn/play"},
      {"https is not stripped", "gal", {}, nullptr, 0, nullptr},
      {"https matches from its scheme", "https://gal", {"https://gallery.org/"},
       "https://gallery.org/", 11, "https://gallery.org/"},
      {"other schemes keep their www", "files", {}, nullptr, 0, nullptr},
      {"nothing matches", "zzz", {}, nullptr, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MatchResult result = MatchCandidates(candidates, c.typed);
    EXPECT_EQ(Addresses(result.matches), c.matches);
    if (!c.box_text) {
      EXPECT_FALSE(result.completion);
      continue;
    }
    ASSERT_TRUE(result.completion);
    EXPECT_EQ(result.completion->box_text, c.box_text);
    EXPECT_EQ(result.completion->selection_start, c.selection_start);
    EXPECT_EQ(result.completion->address, c.completion);
  }
}

TEST(CompletionMatcher, CandidateMatchingInBothPassesIsListedOnce) {
  // "w" matches this address both with and without its www removed, but the address still appears
  // only once.
  const auto result = MatchCandidates(Candidates({"http://www.wwwgame.com"}), "w");
  EXPECT_EQ(result.matches.size(), 1u);
}

TEST(CompletionMatcher, CompletionToAboutBlankShowsAnEmptyBox) {
  // about:blank completes as an address while leaving the box empty.
  const auto result = MatchCandidates(Candidates({"about:blank"}), "about");
  ASSERT_TRUE(result.completion);
  EXPECT_EQ(result.completion->box_text, "");
  EXPECT_EQ(result.completion->address, "about:blank");
}

}  // namespace
}  // namespace zv::address
