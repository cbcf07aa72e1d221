/*
 * Builds a search address by putting the encoded query into the engine's template, and the
 * placeholder found decides the encoding. A template with no placeholder sends the query to the
 * fallback address.
 */
#include "core/address/search_engine.h"

#include "core/address/query_encoder.h"

namespace zv::address {

namespace {

std::string ReplaceFirst(std::string_view text, std::string_view placeholder,
                         std::string_view replacement) {
  // Only the first occurrence is replaced: "q=%s&r=%s" keeps its second "%s". Callers check that
  // the placeholder is there.
  const std::size_t at = text.find(placeholder);
  std::string out(text.substr(0, at));
  out += replacement;
  out += text.substr(at + placeholder.size());
  return out;
}

}  // namespace

std::string BuildSearchUrl(const SearchEngine& engine, std::string_view text) {
  const std::string_view tmpl = engine.url_template;
  // "%us" does not contain "%s", so this order matters only for a template holding both, where
  // "%s" and CP936 win.
  if (tmpl.find("%s") != std::string_view::npos) {
    return ReplaceFirst(tmpl, "%s", EncodeQuery(text, QueryCharset::kCp936));
  }
  if (tmpl.find("%us") != std::string_view::npos) {
    return ReplaceFirst(tmpl, "%us", EncodeQuery(text, QueryCharset::kUtf8));
  }
  return std::string(kFallbackSearchAddress) + EncodeQuery(text, QueryCharset::kCp936);
}

}  // namespace zv::address
