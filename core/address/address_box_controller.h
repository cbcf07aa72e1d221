// AddressBoxController: the behaviour of the address bar (`LAddressBox`) and
// its pop-up list (`MyListWnd`) without any window code.
//
// It reacts to text changes, keys, focus changes and row clicks reported by
// the window layer (through the methods below), completes the typed text
// inline, fills the list from the typed address list, History and the
// suggestion service, and decides between visiting and searching. It drives
// the screen through an AddressBoxView and reports what the browser must do
// through the callbacks of AddressBarActions.
//
// Creating it adds the History indexes its lookups need (the database is
// open by then; a first start on a large History builds the text index
// once). Borrows the view, the database, the engine list and the
// suggestion source; they must outlive it. Interface thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/address/history_lookup.h"
#include "core/address/list_row.h"
#include "core/address/row_list.h"

namespace zv::records {
class ConfigDatabase;
}

namespace zv::address {

class AddressBoxView;
class SearchEngineList;
class SuggestionSource;

struct AddressBarActions {
  // Navigate the active tab to the text (a new tab when there is none).
  std::function<void(const std::string& address)> navigate;
  // Open the address (a search result page) in a new tab.
  std::function<void(const std::string& address)> open_in_new_tab;
  // Give the keyboard focus to the main frame.
  std::function<void()> focus_frame;
};

// The fixed first row of the list: the product site's home page.
struct HomeRow {
  std::string address = "http://www.zorvage.com/";
  std::string title = "Zorvage 网页游戏大全";
};

enum class BoxKey { kEnter, kEscape, kUp, kDown, kBackspace, kDelete, kOther };

class AddressBoxController {
public:
  AddressBoxController(AddressBoxView& view, records::ConfigDatabase& database,
                       SearchEngineList& engines, AddressBarActions actions,
                       HomeRow home_row = {});

  // The suggestion service, or nullptr when there is none.
  void set_suggestion_source(SuggestionSource* source) { suggestions_ = source; }

  // Shows `address` without taking it as typing; "about:blank" shows an
  // empty box and focuses it. The caret goes to the end.
  void SetText(std::string_view address, bool close_list);

  // Reported by the window layer.
  void OnTextChanged();
  // True when the key was used up here and must not reach the edit control.
  bool OnKey(BoxKey key);
  void OnFocusIn();
  void OnFocusOut();
  void OnRowActivated(std::size_t index);
  void OnHotRowChanged(int index) { hot_row_ = index; }

  // The drop-down button (and Up/Down with the list closed): opens the list
  // with the base rows and the clear-history row, or closes it when open.
  void ToggleFullList();

  // Enter: visit or search what the box holds.
  void Go();
  // Opens a search for `text` with the selected engine in a new tab.
  void Search(std::string_view text);

  // A navigation typed into the box completed at `address`.
  void AddTypedAddress(std::string_view address);

  // The suggestion service's answer to `asked_text`.
  void OnSuggestions(std::string_view asked_text, std::string_view answer);

  // Deletes the typed address list and every History row.
  void ClearHistory();

  const std::vector<ListRow>& rows() const { return list_.rows(); }
  const std::string& completion() const { return completion_; }
  bool search_mode() const { return search_mode_; }
  const SearchEngineList& engines() const { return engines_; }

  HistoryLookup& history() { return history_; }

private:
  // Opens the list under the bar and builds the base rows.
  void OpenList();
  std::vector<ListRow> BuildBaseRows();
  // Adds matches of `candidates` to the list, offering the inline completion.
  bool AddMatchesOf(const std::vector<ListRow>& candidates);
  void ShowProgrammatically(const std::string& text, std::size_t selection_start);
  void MoveHotRow(int step);
  void ShowRows();

  AddressBoxView& view_;
  records::ConfigDatabase& database_;
  HistoryLookup history_;
  SearchEngineList& engines_;
  SuggestionSource* suggestions_ = nullptr;
  AddressBarActions actions_;
  HomeRow home_row_;

  std::string typed_;       // the text as typed, left-trimmed
  std::string completion_;  // full address of the inline completion
  std::vector<ListRow> base_rows_;
  RowList list_;
  int hot_row_ = -1;
  bool completion_allowed_ = true;
  bool search_mode_ = false;
  bool programmatic_change_ = false;
};

}  // namespace zv::address
