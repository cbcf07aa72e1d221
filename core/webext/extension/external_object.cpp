/*
 * Builds window.external for one frame's page world: a fresh object holding two variadic
 * functions, each carrying its own heap PageBinding with the page id and link, which DeleteBinding
 * frees when JSC destroys the function. MyRecentGames waits for the page host's answer through
 * PageHostLink::RecentGames; addFavorite only sends and returns undefined.
 */
#include "core/webext/extension/external_object.h"

#include <jsc/jsc.h>

#include <cmath>
#include <string>

#include "core/webext/extension/page_host_link.h"

namespace zv::webext {
namespace {

struct PageBinding {
  std::uint64_t page_id;
  PageHostLink* link;
};

// JavaScript's ToUint32: what a COM-style unsigned argument receives.
std::uint32_t ToUint32(JSCValue* value) {
  double number = jsc_value_to_double(value);
  // NaN and infinities map to 0; other numbers are truncated and wrapped modulo 2^32, so -1 gives
  // 4294967295 and 4294967298.7 gives 2.
  if (!std::isfinite(number)) return 0;
  double wrapped = std::fmod(std::trunc(number), 4294967296.0);
  if (wrapped < 0) wrapped += 4294967296.0;
  return static_cast<std::uint32_t>(wrapped);
}

std::string ArgumentText(GPtrArray* arguments, guint index) {
  // A missing argument reads as an empty string.
  if (index >= arguments->len) return {};
  char* text = jsc_value_to_string(static_cast<JSCValue*>(g_ptr_array_index(arguments, index)));
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

JSCValue* CallMyRecentGames(GPtrArray* arguments, PageBinding* binding) {
  JSCContext* context = jsc_context_get_current();
  std::uint32_t count =
      arguments->len > 0 ? ToUint32(static_cast<JSCValue*>(g_ptr_array_index(arguments, 0))) : 0;
  std::optional<std::string> text;
  if (binding->link) text = binding->link->RecentGames(binding->page_id, count);
  // No link, a closed connection or an overdue answer all give the page undefined.
  if (!text) return jsc_value_new_undefined(context);
  return jsc_value_new_string(context, text->c_str());
}

JSCValue* CallAddFavorite(GPtrArray* arguments, PageBinding* binding) {
  if (binding->link) {
    binding->link->AddFavorite(binding->page_id, ArgumentText(arguments, 0),
                               ArgumentText(arguments, 1));
  }
  return jsc_value_new_undefined(jsc_context_get_current());
}

void DeleteBinding(gpointer binding) { delete static_cast<PageBinding*>(binding); }

JSCValue* NewFunction(JSCContext* context, const char* name, GCallback callback,
                      std::uint64_t page_id, PageHostLink* link) {
  // One binding per function, so each function frees its own copy independently of the other.
  return jsc_value_new_function_variadic(context, name, callback, new PageBinding{page_id, link},
                                         DeleteBinding, JSC_TYPE_VALUE);
}

}  // namespace

void InstallExternalObject(JSCContext* context, std::uint64_t page_id, PageHostLink* link) {
  JSCValue* external = jsc_value_new_object(context, nullptr, nullptr);
  JSCValue* recent = NewFunction(context, "MyRecentGames", G_CALLBACK(CallMyRecentGames), page_id, link);
  JSCValue* favorite = NewFunction(context, "addFavorite", G_CALLBACK(CallAddFavorite), page_id, link);
  jsc_value_object_set_property(external, "MyRecentGames", recent);
  jsc_value_object_set_property(external, "addFavorite", favorite);
  JSCValue* global = jsc_context_get_global_object(context);
  // Defined without the writable flag: page script cannot assign to external, but may delete or
  // redefine it since it is configurable.
  jsc_value_object_define_property_data(
      global, "external",
      static_cast<JSCValuePropertyFlags>(JSC_VALUE_PROPERTY_CONFIGURABLE |
                                         JSC_VALUE_PROPERTY_ENUMERABLE),
      external);
  // Each of these values was created or fetched with a reference this function owns; the object
  // properties keep what they still need.
  g_object_unref(global);
  g_object_unref(favorite);
  g_object_unref(recent);
  g_object_unref(external);
}

}  // namespace zv::webext
