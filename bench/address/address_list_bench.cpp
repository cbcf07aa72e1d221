// Measures the time from a keystroke in the address bar to its list being
// filled, on a MyConfig.db with 100 000 History rows and a full typed
// address list. Runs the address bar's own logic (the same code the window
// layer drives) against a real database and registry hive in a throw-away
// home folder.
//
// Usage: address_list_bench [--rows N] [--keep DIR]
// Prints percentiles for every keystroke and per kind of typing.
#include <glib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/address/address_box_controller.h"
#include "core/address/address_box_view.h"
#include "core/address/search_engine_list.h"
#include "core/address/typed_url_list.h"
#include "core/records/config_database.h"
#include "core/records/statement.h"

namespace {

using Clock = std::chrono::steady_clock;
using zv::address::AddressBoxController;
using zv::address::BoxKey;
using zv::address::ListRow;

// The box as plain state; ShowRows marks the list as filled.
class BenchView : public zv::address::AddressBoxView {
public:
  AddressBoxController* controller = nullptr;
  std::string text;
  std::size_t selection = 0;
  bool open = false;
  std::size_t filled_rows = 0;

  std::string Text() const override { return text; }
  std::size_t SelectionStart() const override { return selection; }
  // Acts like a real edit control, which reports its own change: ShowText calls back into
  // OnTextChanged, and the controller's programmatic flag makes that call return at once. The
  // controller pointer must be set before anything can reach this.
  void ShowText(const std::string& t, std::size_t start) override {
    text = t;
    selection = start;
    controller->OnTextChanged();
  }
  // A selection start of 0 makes the next keystroke in the loop replace the whole text.
  void SelectAll() override { selection = 0; }
  bool HasFocus() const override { return true; }
  void FocusBox() override {}
  void OpenList() override { open = true; }
  void CloseList() override { open = false; }
  bool IsListOpen() const override { return open; }
  // Only the row count is kept; the hot row is ignored.
  void ShowRows(const std::vector<ListRow>& rows, int) override { filled_rows = rows.size(); }
};

// Both length bounds are inclusive, so (4, 12) gives 4 to 12 lowercase letters.
std::string RandomWord(std::mt19937& random, int min_length, int max_length) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
  std::uniform_int_distribution<int> length(min_length, max_length);
  std::uniform_int_distribution<int> letter(0, 25);
  std::string word;
  for (int i = length(random); i > 0; --i) word += kLetters[letter(random)];
  return word;
}

struct Corpus {
  std::vector<std::string> hosts;
  std::vector<std::string> title_words;
};

Corpus FillHistory(zv::records::ConfigDatabase& database, int rows) {
  // A fixed seed, so every run builds the same history and corpus.
  std::mt19937 random(20261212);
  Corpus corpus;
  for (int i = 0; i < 3000; ++i) corpus.hosts.push_back(RandomWord(random, 4, 12));
  const char* chinese[] = {"游戏", "攻略", "礼包", "开服", "首页", "论坛", "新闻", "视频"};
  for (const char* word : chinese) corpus.title_words.push_back(word);
  // Popular hosts get most visits, as in a real history.
  std::vector<double> weights;
  // The weight falls as 1/(1 + i % 300): hosts 0 and 300 both weigh 1 and host 299 weighs 1/300,
  // so each block of 300 hosts repeats the same curve.
  for (int i = 0; i < 3000; ++i) weights.push_back(1.0 / (1 + i % 300));
  std::discrete_distribution<int> pick_host(weights.begin(), weights.end());
  std::uniform_int_distribution<int> pick_word(0, 7), path_parts(0, 3);
  // All inserts share one transaction, so the rows are committed once instead of once per row.
  database.Execute("BEGIN;");
  for (int i = 0; i < rows; ++i) {
    const std::string& host = corpus.hosts[pick_host(random)];
    std::string address = "http://www." + host + ".com/";
    for (int p = path_parts(random); p > 0; --p) address += RandomWord(random, 3, 9) + "/";
    const std::string title = host + " " + corpus.title_words[pick_word(random)] + " " +
                              RandomWord(random, 3, 8);
    zv::records::Statement row(database.handle(),
                               "INSERT INTO History(LasTime, Title, Address) VALUES(?, ?, ?);");
    // LasTime grows by 37 per row from 1,600,000,000, so row 100 gets 1,600,003,700 and later rows
    // are newer.
    row.Bind(1, std::int64_t{1'600'000'000 + i * 37}).Bind(2, title).Bind(3, address).Run();
  }
  database.Execute("COMMIT;");
  // The typed address list gets hosts 0, 7, …, 161, which are 24 entries.
  for (int i = 0; i < 24; ++i) zv::address::TypedUrlList::Add("http://www." + corpus.hosts[i * 7] + ".com/");
  return corpus;
}

// CPU time of this thread: what the keystroke costs, whatever else the
// machine is busy with.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Nearest rank with rounding, on a sorted copy that leaves the caller's vector as it was. Example:
// 9 values at 0.95 gives 0.95 × 8 + 0.5 = 8.1, so index 8, the largest. An empty vector gives 0.
double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * (values.size() - 1) + 0.5);
  return values[index];
}

void Report(const std::string& name, const std::vector<double>& ms) {
  std::printf("  %-22s %5zu keys  p50 %7.3f  p95 %7.3f  p99 %7.3f  max %7.3f ms\n",
              name.c_str(), ms.size(), Percentile(ms, 0.5), Percentile(ms, 0.95),
              Percentile(ms, 0.99), ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()));
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 100000;
  std::filesystem::path keep;
  // Only flag and value pairs are read: a trailing flag with no value and unknown words are
  // skipped, and values go through atoi.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--rows") rows = std::atoi(argv[i + 1]);
    if (std::string(argv[i]) == "--keep") keep = argv[i + 1];
  }
  // Everything the bench writes stays in a private folder.
  std::filesystem::path root = keep;
  if (root.empty()) {
    // g_dir_make_tmp fills in the XXXXXX, creates a new folder under the system temporary folder
    // and returns a string that must go back through g_free.
    char* folder = g_dir_make_tmp("address-bench-XXXXXX", nullptr);
    root = folder;
    g_free(folder);
  } else {
    // An existing --keep folder is emptied first, and it stays on disk after the run.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  // Set before the database, the engine list or the controller exist, so anything they place under
  // the home or config folder lands under root.
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("HOME", root.c_str(), 1);

  zv::records::ConfigDatabase database;
  if (!database.Open((root / "MyConfig.db").string()) || !database.CreateTables().empty()) {
    std::fprintf(stderr, "cannot create the database: %s\n", database.last_error().c_str());
    return 1;
  }
  auto start = Clock::now();
  const Corpus corpus = FillHistory(database, rows);
  std::printf("History rows: %d (filled in %.1f s)\n", rows,
              std::chrono::duration<double>(Clock::now() - start).count());

  BenchView view;
  zv::address::SearchEngineList engines;
  engines.Load();
  start = Clock::now();
  // Both clocks start before construction, because the constructor builds the History indexes on
  // the rows just inserted.
  const double cpu_start = ThreadCpuMs();
  AddressBoxController controller(view, database, engines, {});  // adds the indexes
  std::printf("Index set-up on the existing rows: %.1f ms (CPU %.1f ms)\n",
              std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
              ThreadCpuMs() - cpu_start);
  // Set only after construction: the view cannot call back until this point.
  view.controller = &controller;

  // What people type: known hosts (with and without "www."), new sites,
  // search words, Chinese title words.
  std::mt19937 random(7);
  std::map<std::string, std::vector<std::string>> texts;
  // Known hosts come from the first 600 hosts; the www kind draws from all 3000.
  for (int i = 0; i < 30; ++i) texts["known host"].push_back(corpus.hosts[random() % 600]);
  for (int i = 0; i < 15; ++i) texts["www + known host"].push_back("www." + corpus.hosts[random() % 3000]);
  // Random words with ".cn" are most likely absent from History.
  for (int i = 0; i < 20; ++i) texts["new site"].push_back(RandomWord(random, 5, 10) + ".cn");
  for (int i = 0; i < 15; ++i) texts["search words"].push_back(RandomWord(random, 3, 6) + " " + RandomWord(random, 3, 6));
  // Each of these words is two three-byte UTF-8 characters, so each one takes two keystrokes.
  for (const auto& word : corpus.title_words) texts["chinese title"].push_back(word);

  std::vector<double> all, all_cpu;
  std::map<std::string, std::vector<double>> by_kind, by_kind_cpu;
  // std::map visits the kinds in key order, so the reports are printed alphabetically.
  for (const auto& [kind, list] : texts) {
    for (const std::string& text : list) {
      // Each text starts from an empty box with the list closed, so its first keystroke also opens
      // the list and builds the base rows inside the timed span.
      view.text.clear();
      view.selection = 0;
      view.open = false;
      // One keystroke per character (UTF-8 sequences whole).
      for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        while (at + length < text.size() && (text[at + length] & 0xC0) == 0x80) ++length;
        const auto key_start = Clock::now();
        const double cpu_start = ThreadCpuMs();
        // Called first, as the window layer does, so inline completion is allowed again.
        controller.OnKey(BoxKey::kOther);
        // The text after the selection start is the selected completion tail; keeping only what
        // comes before it and adding the next character acts like typing over the selection.
        view.text = view.text.substr(0, view.selection) + text.substr(at, length);
        view.selection = view.text.size();
        // The timed span covers matching, both History queries and ShowRows; no suggestion source
        // is set, so no service is asked.
        controller.OnTextChanged();
        const double cpu = ThreadCpuMs() - cpu_start;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - key_start).count();
        all.push_back(ms);
        by_kind[kind].push_back(ms);
        all_cpu.push_back(cpu);
        by_kind_cpu[kind].push_back(cpu);
        at += length;
      }
    }
  }
  std::printf("Keystroke to list filled, wall clock:\n");
  Report("all keystrokes", all);
  for (const auto& [kind, ms] : by_kind) Report(kind, ms);
  std::printf("Keystroke to list filled, CPU time of the interface thread:\n");
  Report("all keystrokes", all_cpu);
  for (const auto& [kind, ms] : by_kind_cpu) Report(kind, ms);
  // The private folder is removed only when --keep was not given.
  if (keep.empty()) std::filesystem::remove_all(root);
  return 0;
}
