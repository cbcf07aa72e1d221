/*
 * Pure string rules for tab addresses. Case-insensitive ASCII prefix tests drive the blank-page
 * check and the scheme rewrites. MakeTabStart combines the note split, the cookie text and the
 * start-scheme mapping into a new tab's starting values. FaviconAddressFor turns an http address
 * into an icon URL and a cache file name. Nothing here keeps state.
 */
#include "core/tabs/address_rules.h"

#include <algorithm>
#include <cctype>

namespace zv::tabs {
namespace {

constexpr std::string_view kStartScheme = "geZorva://";
constexpr std::string_view kTypedScheme = "Zorvage://";
constexpr std::string_view kHttp = "http://";

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

std::string ReplacePrefix(std::string_view text, std::string_view prefix, std::string_view with) {
  if (!StartsWithNoCase(text, prefix)) return std::string(text);
  std::string out(with);
  out.append(text.substr(prefix.size()));
  return out;
}

bool IsHostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == ':';
}

}  // namespace

bool IsBlankAddress(std::string_view address) {
  // Equal length plus a matching prefix makes this an exact match in any case: "About:Blank"
  // counts, "about:blank#x" does not.
  return address.size() == kBlankAddress.size() && StartsWithNoCase(address, kBlankAddress);
}

bool IsProductSiteAddress(std::string_view address) {
  std::string lower(address);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  return lower.find(kProductSiteDomain) != std::string::npos;
}

std::string TitleForAddress(std::string_view address) {
  return IsBlankAddress(address) ? std::string(kNewTabTitle) : std::string(address);
}

std::string TitleForPageTitle(std::string_view address, std::string_view title) {
  return IsBlankAddress(address) ? std::string(kNewTabTitle) : std::string(title);
}

std::string MapStartScheme(std::string_view address) { return ReplacePrefix(address, kStartScheme, kHttp); }

std::string MapTypedScheme(std::string_view address) { return ReplacePrefix(address, kTypedScheme, kHttp); }

std::optional<std::string> RedirectInPageTarget(std::string_view target) {
  // Because more than the ten prefix characters are required, a bare scheme with nothing after it
  // proceeds as is.
  if (target.size() <= kStartScheme.size() || !StartsWithNoCase(target, kStartScheme)) return std::nullopt;
  // "http" + the target from its eighth character ("://host/...").
  return "http" + std::string(target.substr(7));
}

NoteSplit SplitNotePrefix(std::string_view form_text) {
  NoteSplit split{{}, std::string(form_text)};
  if (form_text.find('\n') != std::string_view::npos) return split;
  std::size_t first_tab = form_text.find('\t');
  if (first_tab == std::string_view::npos) return split;
  std::size_t second_tab = form_text.find('\t', first_tab + 1);
  // "acc\tpw\tnote" gives the form text "acc\tpw" and the prefix "note: ". "acc\tpw\t" is also cut
  // to "acc\tpw", but its note is empty, so it falls through to "acc: ".
  if (second_tab != std::string_view::npos) {
    std::string_view note = form_text.substr(second_tab + 1);
    split.form_text = std::string(form_text.substr(0, second_tab));
    if (!note.empty()) {
      split.note_prefix = std::string(note) + ": ";
      return split;
    }
  }
  // With one tab, "acc\tpw" keeps its form text and gets the prefix "acc: ".
  split.note_prefix = std::string(form_text.substr(0, first_tab)) + ": ";
  return split;
}

TabStart MakeTabStart(std::string_view address, std::string_view form_text, std::string_view cookie_text) {
  TabStart start;
  NoteSplit note = SplitNotePrefix(form_text);
  start.note_prefix = std::move(note.note_prefix);
  start.form_text = std::move(note.form_text);

  std::string text(address);
  if (!cookie_text.empty()) {
    // Cookie lines follow the address after exactly one line feed. With an empty address the text
    // starts with "\n", and the address taken below stays empty.
    if (text.empty() || text.back() != '\n') text.push_back('\n');
    text.append(cookie_text);
  }
  start.start_text = MapStartScheme(text);
  start.address = start.start_text.substr(0, start.start_text.find('\n'));
  start.title = TitleForAddress(start.address);
  return start;
}

std::string GameLabel(std::string_view platform_name, std::string_view game_name) {
  if (game_name.empty()) return " ";
  return std::string(platform_name) + "《" + std::string(game_name) + "》";
}

std::optional<FaviconAddress> FaviconAddressFor(std::string_view page_address) {
  std::string lower(page_address);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  if (!StartsWithNoCase(lower, kHttp)) return std::nullopt;
  std::size_t host_end = lower.find('/', kHttp.size());
  std::string host = lower.substr(kHttp.size(), host_end == std::string::npos ? std::string::npos
                                                                              : host_end - kHttp.size());
  // The host becomes a file name in the icon folder: anything that is not
  // a plain host name (or could climb out of the folder) gets no icon file.
  if (host.empty() || host.front() == '.' || !std::all_of(host.begin(), host.end(), IsHostCharacter))
    return std::nullopt;
  return FaviconAddress{lower.substr(0, kHttp.size() + host.size()) + "/favicon.ico", host + ".ico"};
}

}  // namespace zv::tabs
