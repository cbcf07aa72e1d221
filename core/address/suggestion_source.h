// SuggestionSource: where the address bar asks for suggestions for the text
// the user typed. The site query client implements it and answers later by
// calling AddressBoxController::OnSuggestions with the text it was asked
// (lower-cased) and the answer (UTF-8 lines "title<TAB>address<LF>").
#pragma once

#include <string_view>

namespace zv::address {

class SuggestionSource {
public:
  virtual ~SuggestionSource() = default;
  virtual void AskSuggestions(std::string_view typed_text) = 0;
};

}  // namespace zv::address
