/*
 * Turns the edit box's events into list contents, inline completion and a visit or a search. Each
 * typed change clears the list, then adds matches among the base rows (the home row and the typed
 * addresses), the visit and search action rows, History address matches and History title matches,
 * in that order of calls, and shows the rows. A suggestion answer that arrives later is added to
 * the same list. Text the controller puts into the box itself is marked with programmatic_change_,
 * so the change the view reports back is ignored. The base rows are built when the list opens and
 * are reused until it opens again.
 */
#include "core/address/address_box_controller.h"

#include <algorithm>

#include "core/address/address_box_view.h"
#include "core/address/address_text.h"
#include "core/address/completion_matcher.h"
#include "core/address/search_engine_list.h"
#include "core/address/suggestion_source.h"
#include "core/address/typed_url_list.h"
#include "core/records/browsing_records.h"

namespace zv::address {

namespace {

bool IsWebAddress(std::string_view address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

// Suggestion lines "title<TAB>address<LF>"; lines without a tab, an
// unterminated last line and addresses that are not http(s) are skipped.
std::vector<ListRow> ParseSuggestions(std::string_view answer) {
  std::vector<ListRow> rows;
  // Only lines that end in '\n' are parsed; text after the last newline is left unread.
  for (std::size_t end; (end = answer.find('\n')) != std::string_view::npos;
       answer.remove_prefix(end + 1)) {
    const std::string_view line = answer.substr(0, end);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    ListRow row;
    row.title = std::string(line.substr(0, tab));
    // The address is everything after the first tab, so any further tabs stay in it.
    row.address = std::string(line.substr(tab + 1));
    if (IsWebAddress(row.address)) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

AddressBoxController::AddressBoxController(AddressBoxView& view,
                                           records::ConfigDatabase& database,
                                           SearchEngineList& engines, AddressBarActions actions,
                                           HomeRow home_row)
    : view_(view),
      database_(database),
      history_(database),
      engines_(engines),
      actions_(std::move(actions)),
      home_row_(std::move(home_row)) {
  // Every construction runs this, on whatever rows History already holds, so a first start on a
  // large History pays the cost here.
  history_.EnsureIndexes();
}

void AddressBoxController::ShowProgrammatically(const std::string& text,
                                                std::size_t selection_start) {
  // The view may report the change straight back into OnTextChanged, as the bench view does; the
  // flag makes that call return at once.
  programmatic_change_ = true;
  view_.ShowText(text, selection_start);
  programmatic_change_ = false;
}

void AddressBoxController::SetText(std::string_view address, bool close_list) {
  // The comparison ignores ASCII case, so "About:Blank" also empties the box.
  if (IsAboutBlank(address)) {
    ShowProgrammatically("", 0);
    view_.FocusBox();
  } else {
    ShowProgrammatically(std::string(address), address.size());
  }
  if (close_list) view_.CloseList();
}

std::vector<ListRow> AddressBoxController::BuildBaseRows() {
  // The home row is always the first base row; typed entries skip about:blank and take their title
  // from History, or an empty one.
  std::vector<ListRow> rows{{home_row_.address, home_row_.title}};
  for (std::string& address : TypedUrlList::Read()) {
    if (IsAboutBlank(address)) continue;
    ListRow row;
    row.title = history_.TitleFor(address).value_or("");
    row.address = std::move(address);
    rows.push_back(std::move(row));
  }
  return rows;
}

void AddressBoxController::OpenList() {
  view_.OpenList();
  // Base rows are rebuilt only when the list opens, so typed addresses added while it is open
  // appear only after it reopens.
  base_rows_ = BuildBaseRows();
  list_.Clear();
  hot_row_ = -1;
}

void AddressBoxController::ShowRows() { view_.ShowRows(list_.rows(), hot_row_); }

bool AddressBoxController::AddMatchesOf(const std::vector<ListRow>& candidates) {
  MatchResult result = MatchCandidates(candidates, typed_);
  // Only the first candidate set that yields a completion sets it, and only when the last key was
  // not Up, Down, Backspace or Delete.
  if (result.completion && completion_.empty() && completion_allowed_) {
    ShowProgrammatically(result.completion->box_text, result.completion->selection_start);
    completion_ = result.completion->address;
  }
  list_.AddMatches(result.matches);
  return !result.matches.empty();
}

void AddressBoxController::OnTextChanged() {
  if (programmatic_change_) return;
  search_mode_ = false;
  // Blank-only text trims to empty and closes the list.
  typed_ = std::string(TrimLeft(view_.Text()));
  if (typed_.empty()) {
    view_.CloseList();
    return;
  }
  // Opening the list is also what builds the base rows for the matching below.
  if (!view_.IsListOpen()) OpenList();

  completion_.clear();
  list_.Clear();
  hot_row_ = -1;
  const bool matched = AddMatchesOf(base_rows_);
  const std::string key(MatchKey(typed_));
  std::vector<ListRow> actions;
  // The visit row appears only when no base row matched and the key looks like an address; the
  // search row is always added.
  if (!matched && LooksLikeAddress(key)) actions.push_back({key, "", RowKind::kVisit});
  actions.push_back({key, "", RowKind::kSearch});
  list_.SetActionRows(std::move(actions));

  // History address matches can still set the completion when the base rows set none.
  AddMatchesOf(history_.AddressContains(typed_));
  // Title matches are appended as they come and never offer a completion.
  for (ListRow& row : history_.TitleContains(typed_)) list_.Append(std::move(row));
  ShowRows();

  // The rows are already shown; the answer arrives later through OnSuggestions.
  if (suggestions_) suggestions_->AskSuggestions(typed_);
}

void AddressBoxController::OnSuggestions(std::string_view asked_text, std::string_view answer) {
  // Stale answers are dropped: the text before the selection (the typed part, without a completed
  // tail) must equal the asked text, ignoring ASCII case and leading blanks; std::min keeps an
  // offset past the end in range.
  if (!view_.HasFocus() || !view_.IsListOpen()) return;
  const std::string text = view_.Text();
  const std::string_view before_selection =
      std::string_view(text).substr(0, std::min(view_.SelectionStart(), text.size()));
  if (!EqualsNoCase(TrimLeft(before_selection), asked_text)) return;
  AddMatchesOf(ParseSuggestions(answer));
  ShowRows();
}

void AddressBoxController::MoveHotRow(int step) {
  const int count = static_cast<int>(list_.size());
  if (count == 0) return;
  // Example with 5 rows: from -1, Down gives 0 and Up clamps -2 to 0; at 4, Down stays at 4.
  hot_row_ = std::clamp(hot_row_ + step, 0, count - 1);
  const ListRow& row = list_.rows()[hot_row_];
  // The clear-history row has no address, so the box keeps its text.
  if (row.kind != RowKind::kClearHistory) ShowProgrammatically(row.address, row.address.size());
  search_mode_ = row.kind == RowKind::kSearch;
  ShowRows();
}

bool AddressBoxController::OnKey(BoxKey key) {
  switch (key) {
    case BoxKey::kEnter:
      Go();
      return true;
    case BoxKey::kEscape:
      view_.CloseList();
      view_.SelectAll();
      return true;
    case BoxKey::kUp:
    case BoxKey::kDown:
      // Arrow keys stop inline completion until a kOther key turns it back on.
      completion_allowed_ = false;
      if (view_.IsListOpen()) {
        MoveHotRow(key == BoxKey::kUp ? -1 : 1);
      } else {
        ToggleFullList();
      }
      return true;
    case BoxKey::kBackspace:
    case BoxKey::kDelete:
      completion_allowed_ = false;
      // False lets the edit control still delete the character.
      return false;
    case BoxKey::kOther:
      completion_allowed_ = true;
      return false;
  }
  return false;
}

void AddressBoxController::OnFocusIn() {
  search_mode_ = false;
  view_.SelectAll();
}

void AddressBoxController::OnFocusOut() { completion_.clear(); }

void AddressBoxController::ToggleFullList() {
  if (view_.IsListOpen()) {
    view_.CloseList();
    return;
  }
  OpenList();
  view_.FocusBox();
  list_.AddMatches(base_rows_);
  list_.Append({"", "", RowKind::kClearHistory});
  ShowRows();
}

void AddressBoxController::OnRowActivated(std::size_t index) {
  if (index >= list_.size()) return;
  // Copied so the row stays usable whatever CloseList or the callbacks do to list_.
  const ListRow row = list_.rows()[index];
  view_.CloseList();
  switch (row.kind) {
    case RowKind::kSearch:
      Search(row.address);
      break;
    case RowKind::kClearHistory:
      ClearHistory();
      break;
    case RowKind::kAddress:
    case RowKind::kVisit:
      if (actions_.navigate) actions_.navigate(row.address);
      break;
  }
}

void AddressBoxController::Go() {
  // The text is taken before the focus moves: losing the focus drops the
  // completion, and the completion is what Enter is meant to visit.
  const std::string text =
      completion_allowed_ && !completion_.empty() ? completion_ : view_.Text();
  // Example: "foo bar" has a space and is searched; "qq.com" is visited unless the search row is
  // hot.
  const bool search = search_mode_ || !LooksLikeAddress(text);
  view_.CloseList();
  if (actions_.focus_frame) actions_.focus_frame();
  completion_.clear();
  // With empty text the list still closes and the focus still moves, but nothing is opened.
  if (text.empty()) return;
  if (search) {
    Search(text);
  } else if (actions_.navigate) {
    actions_.navigate(text);
  }
}

void AddressBoxController::Search(std::string_view text) {
  // Without an open_in_new_tab callback a search does nothing.
  if (actions_.open_in_new_tab) actions_.open_in_new_tab(engines_.SearchUrl(text));
}

void AddressBoxController::AddTypedAddress(std::string_view address) {
  TypedUrlList::Add(address);
}

void AddressBoxController::ClearHistory() {
  records::BrowsingRecords records(database_);
  history_.ClearHistory(records);
}

}  // namespace zv::address
