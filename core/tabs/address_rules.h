// Text rules for tab addresses and titles: the blank page, the suite's own
// URL schemes, the title shown for an address, the note prefix taken from
// attached form text, the tab's start text and the site icon address.
//
// Plain C++ on UTF-8 strings; the prefixes these rules look at are ASCII,
// so byte positions equal character positions where they are compared.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv::tabs {

inline constexpr std::string_view kBlankAddress = "about:blank";
inline constexpr std::string_view kNewTabTitle = "新标签页";
// Pages whose address contains this text belong to the product's site:
// they are recognised as games and reloaded after a login.
inline constexpr std::string_view kProductSiteDomain = "zorvage.com";

// Whether `address` contains the product site's domain (any case).
bool IsProductSiteAddress(std::string_view address);

// "about:blank" in any letter case.
bool IsBlankAddress(std::string_view address);

// The title a tab shows for `address` before (or instead of) a document
// title: "新标签页" for the blank page, otherwise the address itself.
std::string TitleForAddress(std::string_view address);
// The title a tab shows when its page reports `title`.
std::string TitleForPageTitle(std::string_view address, std::string_view title);

// A new tab's address starting with "geZorva://" (any case) loads over
// "http://"; an address typed into an existing tab may use "Zorvage://".
std::string MapStartScheme(std::string_view address);
std::string MapTypedScheme(std::string_view address);
// A link followed inside a page: a target longer than ten characters
// starting with "geZorva://" is redirected; nullopt when it proceeds as is.
std::optional<std::string> RedirectInPageTarget(std::string_view target);

// What a tab is created with: the address (blank page for an empty text is
// not implied: an empty address means "wait for a pop-up"), the note
// prefix shown before the title, and the form text kept for autofill.
struct TabStart {
  std::string address;     // without cookie lines, scheme mapped
  std::string start_text;  // address plus "\n" and cookie lines, for the tab block
  std::string note_prefix;
  std::string form_text;
  std::string title;
};

// Builds a new tab's start from the address it was opened with, its
// attached form text and the process-wide cookie text.
TabStart MakeTabStart(std::string_view address, std::string_view form_text, std::string_view cookie_text);

// "account\tpassword" shows "account: " before the title; a note after a
// second tab character ("account\tpassword\tnote") shows "note: " instead
// and is cut off the form text. Text with a line feed carries no prefix.
struct NoteSplit {
  std::string note_prefix;
  std::string form_text;
};
NoteSplit SplitNotePrefix(std::string_view form_text);

// Game label: " " when no game is known, else platform + "《" + game + "》".
std::string GameLabel(std::string_view platform_name, std::string_view game_name);

// Site icon of an http page: "http://host/favicon.ico" (lower case), and
// the cache file name "host.ico". nullopt for other addresses and for host
// parts that cannot be a plain file name.
struct FaviconAddress {
  std::string icon_url;
  std::string file_name;
};
std::optional<FaviconAddress> FaviconAddressFor(std::string_view page_address);

}  // namespace zv::tabs
