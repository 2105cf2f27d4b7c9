// The hex writer gives the standard library's text, bit for bit, across the awkward values.
#include "platform/engine/HexFloat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Writes each value with std::to_chars in hex form and with engine::hexFloatText, as float and as
// double, and requires equal texts.
template <class F>
std::string standard(F v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
  return std::string(buf, end);
}

template <class F>
void expectAsStandard() {
  using L = std::numeric_limits<F>;
  // Dividing in F fills the whole mantissa of the type under test. Negative zero and negative NaN
  // check that the sign is written even where comparing numbers would not show it.
  const F values[] = {F(1), F(-1), F(0.1), F(1) / F(3), F(3), F(0.5), F(1e-3), F(123456.789), F(-0.0), F(0),
                      L::min(), L::max(), L::lowest(), L::denorm_min(), L::min() / F(3), -L::denorm_min(),
                      L::epsilon(), L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN(),
                      std::nextafter(F(1), F(2))};
  for (F v : values) EXPECT_EQ(engine::hexFloatText(v), standard(v)) << standard(v);
}

TEST(HexFloat, WritesWhatTheStandardLibraryWrites) {
  expectAsStandard<float>();
  expectAsStandard<double>();
}

}  // namespace
