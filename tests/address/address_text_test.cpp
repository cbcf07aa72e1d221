/*
 * Tests LooksLikeAddress against a table of texts. A dot, colon, slash or backslash makes text an
 * address; a blank, plain words or empty text do not; and non-ASCII host names qualify.
 */
#include "core/address/address_text.h"

#include <gtest/gtest.h>

namespace zv::address {
namespace {

TEST(AddressText, LooksLikeAddressNeedsASeparatorAndNoBlank) {
  struct Case { const char* text; bool address; };
  const Case cases[] = {
      {"example.com", true}, {"localhost:8080", true}, {"a/b", true},
      {"c:\\games", true},   {"games", false},        {"a b.com", false},
      {"", false},           {"游戏.中国", true},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksLikeAddress(c.text), c.address) << c.text;
}

}  // namespace
}  // namespace zv::address
