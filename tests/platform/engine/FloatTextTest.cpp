// Numbers read from text: the nearest float or double to what is written, as the C library's
// correctly rounding strtod/strtof have it, with std::from_chars's rules of what is a number; and
// the hex form the recordings write, read back to the same bits.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/engine/FloatText.h"

using engine::FloatForm;
using engine::hexText;
using engine::readFloat;

namespace {

// Checks readFloat against strtod and strtof on chosen, halfway and random decimals, then pins
// down with tables where reading stops and which error it gives. expectSameAsC does the comparing
// for the decimal tests, and it fails on a single differing bit. Targets often start at 42, so a
// result still at 42 shows that a failed read left it alone. The hex tests check exact values and
// rounding, then send random bit patterns through hexText and back. The generators have fixed
// seeds, so a failure can be repeated.
template <class F>
F cRead(const std::string& s) {
  // A float is read by strtof itself, since rounding to double first and to float afterwards can
  // end on a different float.
  if constexpr (sizeof(F) == 8)
    return std::strtod(s.c_str(), nullptr);
  else
    return std::strtof(s.c_str(), nullptr);
}

// The bits readFloat gives, checked against the C library; an out-of-range answer must be one
// where the C library gives infinity or zero.
template <class F>
void expectSameAsC(const std::string& s) {
  F mine = 42;
  auto [end, ec] = readFloat(s.data(), s.data() + s.size(), mine);
  F theirs = cRead<F>(s);
  // The whole string must be taken, even when the number is out of range. A failed ASSERT leaves
  // only this helper, not the test that called it.
  ASSERT_EQ(end, s.data() + s.size()) << s;
  if (ec == std::errc::result_out_of_range) {
    EXPECT_TRUE(std::isinf(theirs) || theirs == 0) << s;
    EXPECT_EQ(mine, 42) << s;
  } else {
    ASSERT_EQ(ec, std::errc()) << s;
    using Word = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
    // Comparing bits tells -0.0 from 0.0, which == treats as equal.
    EXPECT_EQ(std::bit_cast<Word>(mine), std::bit_cast<Word>(theirs)) << s;
  }
}

std::string printed(const char* format, long double v) {
  // The longest use, %.1100Le, needs about 1110 characters. A double or float argument widens to
  // long double without loss.
  char buf[1400];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

TEST(FloatText, HardDecimalCasesRoundAsTheCLibraryDoes) {
  // Many rows sit on or beside a rounding boundary. 9007199254740993 is 2^53 + 1, halfway between
  // two doubles, and goes to the even one, 9007199254740992. The three rows starting 1.0000000596
  // lie just below, on and just above 1 + 2^-24, the float tie: the first two give 1, the third
  // the next float.
  const char* cases[] = {
      "0.1",
      "1e23",
      "8.589973e9",
      "9007199254740993",
      "9007199254740992.9999999999",
      "2.2250738585072011e-308",
      "2.2250738585072012e-308",
      "2.2250738585072014e-308",
      "4.9406564584124654e-324",
      "2.4703282292062328e-324",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "179769313486231580793728971405301e276",
      "7.2057594037927933e16",
      "3.4028234663852886e38",
      "3.4028235677973366e38",
      "1.00000005960464477539062499",
      "1.000000059604644775390625",
      "1.00000005960464477539062501",
      "1.17549435e-38",
      "1.4e-45",
      "7.0064923e-46",
      "0.000000000000000000000000000000000000000000000000000001",
      "123456789012345678901234567890",
      "0.30000000000000004",
      "5e-324",
      "1e-400",
      "1e400",
      "-0.0",
      "0e999",
      "00000.000001000",
      "6.631236846766476e-316",
      "3.0517578125e-05",
      "2.98023223876953125E-8",
      "4294967295.5",
      "1.5e-45",
      "18446744073709551616",
      "18446744073709551615.5",
      "0.500000000000000166533453693773481063544750213623046875",
      "2.0000000000000004440892098500626161694526672363281250000000000000000000000000000000000000000000001",
  };
  for (const char* c : cases) {
    expectSameAsC<double>(c);
    expectSameAsC<float>(c);
  }
  // More than 800 digits: the ones past decide only whether the number is above the kept ones.
  // Built by appending to one string: GCC 12 takes the moves inside operator+ on long strings for
  // reads past a short string's buffer.
  std::string longHalf = "1.00000000000000011102230246251565404236316680908203125";
  // The digits are exactly 1 + 2^-53, halfway between 1 and the next double. With 900 zeros it is
  // still a tie and reads as 1; the "1" appended two lines down, beyond the kept digits, must push
  // it up to the next double.
  longHalf.append(900, '0');
  expectSameAsC<double>(longHalf);
  expectSameAsC<double>(longHalf.append("1"));
  // Just under 1, and rounds to 1. The next string, about 7.8e-401, is below half the least
  // double, so it must be out of range.
  expectSameAsC<double>(std::string(900, '9').append("e-900"));
  expectSameAsC<double>(std::string("0.").append(400, '0').append(900, '7'));
}

TEST(FloatText, ExactHalfwayPointsTieToEvenAndTheSmallestStepAboveRoundsUp) {
  // A halfway point between two doubles is exact in the 64-bit long double; printed in full it is
  // the hardest string there is (up to 767 digits for the smallest numbers).
  std::mt19937_64 gen(7);
  for (int i = 0; i < 3000; ++i) {
    // The mask clears the sign and the lowest exponent bit, so the exponent is never all ones and
    // x is never infinite or NaN.
    double x = std::bit_cast<double>(gen() & 0x7fefffffffffffffull);
    // Every third number is moved to an exponent from -1000 to -1069, on both sides of -1022,
    // below which doubles lose precision.
    if (i % 3 == 0) x = std::ldexp(x, -std::ilogb(x) - 1000 - static_cast<int>(gen() % 70));  // small ones
    // 2 * x + 1 lies above x, so nextafter steps upwards. The cast comes first so that the sum
    // keeps the extra bit a halfway point needs.
    long double mid = (static_cast<long double>(x) + std::nextafter(x, 2 * x + 1)) / 2;
    std::string s = printed("%.1100Le", mid);
    expectSameAsC<double>(s);
    // Puts one more digit before the exponent, as 1.50e-3 would become 1.501e-3, so the number is
    // above the tie by the least the string can show.
    std::string above = s.substr(0, s.find('e')) + "1" + s.substr(s.find('e'));
    expectSameAsC<double>(above);
    // The closest long double under the tie. Neighbours differ at about the 19th digit, so 25
    // decimals keep it below.
    std::string below = printed("%.25Le", std::nextafter(mid, 0.0L));
    expectSameAsC<double>(below);
  }
}

TEST(FloatText, RandomNumbersReadAsTheCLibraryReadsThem) {
  std::mt19937_64 gen(11);
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + gen() % 10);
    return s;
  };
  for (int i = 0; i < 300'000; ++i) {
    std::string s;
    switch (i % 4) {
      case 0:  // any double, as the shortest and the longer printings write it
        // Only the sign is cleared here, so infinities and NaNs can turn up; they are skipped
        // below. Multiples of 8 print 9 digits, the others 17, which are enough to identify a
        // double.
        s = printed(i % 8 ? "%.17Lg" : "%.9Lg", std::bit_cast<double>(gen() & 0x7fffffffffffffffull));
        break;
      case 1:  // any float's neighbourhood
        s = printed("%.10Lg", std::bit_cast<float>(static_cast<std::uint32_t>(gen() & 0x7fffffff)));
        break;
      case 2:  // plain numbers as content and scripts write them
        // The fraction may have no digits at all, which gives texts such as "12." with a bare
        // point.
        s = digits(1 + static_cast<int>(gen() % 6)) + "." + digits(static_cast<int>(gen() % 7));
        break;
      default:  // long mantissas over the whole exponent range
        // Exponents run from -350 to 349, so some numbers overflow and some vanish, for float far
        // more often than for double.
        s = digits(1 + static_cast<int>(gen() % 40)) + "e" +
            std::to_string(static_cast<int>(gen() % 700) - 350);
        break;
    }
    if (s.find("nan") != std::string::npos || s.find("inf") != std::string::npos) continue;
    expectSameAsC<double>(s);
    expectSameAsC<float>(s);
    // Stops at the first bad number, as the loop would otherwise go on to report failures for the
    // rest of the 300,000.
    if (testing::Test::HasFailure()) break;
  }
}

TEST(FloatText, TakesWhatFromCharsTakes) {
  struct Case {
    const char* text;
    int used;  // characters taken
    std::errc ec;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // An exponent without digits is not part of the number, so "1e+" takes one character.
  // Out-of-range input is still taken whole but leaves the value at 42, while invalid input takes
  // nothing. A zero mantissa is never out of range, whatever its exponent.
  const Case cases[] = {
      {"1.5e3x", 5, std::errc(), 1500},
      {"1e", 1, std::errc(), 1},
      {"1e+", 1, std::errc(), 1},
      {"1.e5", 4, std::errc(), 1e5},
      {".5", 2, std::errc(), 0.5},
      {"-.5e-2", 6, std::errc(), -0.005},
      {"00012", 5, std::errc(), 12},
      {"0x10", 1, std::errc(), 0},
      {"1E5", 3, std::errc(), 1e5},
      {"1e0000000000000000000000005", 27, std::errc(), 1e5},
      {"inf", 3, std::errc(), inf},
      {"-Infinity", 9, std::errc(), -inf},
      {"infinit", 3, std::errc(), inf},
      {"1e309", 5, std::errc::result_out_of_range, 42},
      {"-1e309", 6, std::errc::result_out_of_range, 42},
      {"1e-400", 6, std::errc::result_out_of_range, 42},
      {"1e-99999999999999999999999", 26, std::errc::result_out_of_range, 42},
      {"0e-400", 6, std::errc(), 0},
      {"+1", 0, std::errc::invalid_argument, 42},
      {" 1", 0, std::errc::invalid_argument, 42},
      {".", 0, std::errc::invalid_argument, 42},
      {".e1", 0, std::errc::invalid_argument, 42},
      {"-", 0, std::errc::invalid_argument, 42},
      {"", 0, std::errc::invalid_argument, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 42;
    auto [end, ec] = readFloat(c.text, c.text + std::strlen(c.text), v);
    EXPECT_EQ(end - c.text, c.used);
    EXPECT_EQ(ec, c.ec);
    EXPECT_EQ(v, c.value);
  }
  // NaN is unequal to itself, so it can't go in the table above and needs isnan.
  for (const char* text : {"nan", "-NaN", "nan(abc_1)"}) {
    double v = 0;
    auto [end, ec] = readFloat(text, text + std::strlen(text), v);
    EXPECT_TRUE(std::isnan(v) && ec == std::errc() && end == text + std::strlen(text)) << text;
  }
  double v = 0;
  const char* open = "nan(";
  // Without the closing bracket only "nan" counts, so the end is after 3 characters.
  EXPECT_EQ(readFloat(open, open + 4, v).ptr, open + 3);
  const char* negativeZero = "-0";
  readFloat(negativeZero, negativeZero + 2, v);
  EXPECT_TRUE(v == 0 && std::signbit(v));
}

TEST(FloatText, HexFormsReadExactlyAndRoundAtTheEdges) {
  struct Case {
    const char* text;
    int used;
    std::errc ec;
    float value;
  };
  // The first rows are plain values: a.bp-2 is 10.6875 / 4 = 2.671875. Float steps above 1 are
  // 2^-23, so 1.000001p+0 is a tie that goes to the even 1, and 1.000003p+0, one and a half steps
  // up, goes to the even second step. 1.ffffffp+127 is a tie as well, and rounding it up passes
  // the largest float.
  const Case cases[] = {
      {"1.8p+0", 6, std::errc(), 1.5f},
      {"1.8P3", 5, std::errc(), 12},
      {"a.bp-2", 6, std::errc(), 2.671875f},
      {".8p1", 4, std::errc(), 1},
      {"1p", 1, std::errc(), 1},
      {"1p+", 1, std::errc(), 1},
      {"0x1p3", 1, std::errc(), 0},
      {"1.fffffep+127", 13, std::errc(), std::numeric_limits<float>::max()},
      {"1.ffffffp+127", 13, std::errc::result_out_of_range, 42},
      {"1p-149", 6, std::errc(), std::numeric_limits<float>::denorm_min()},
      {"1p-150", 6, std::errc::result_out_of_range, 42},  // half the least step: ties to zero
      {"1.000001p-150", 13, std::errc(), std::numeric_limits<float>::denorm_min()},
      {"1.000001p+0", 11, std::errc(), 1},                               // below half a step
      {"1.000003p+0", 11, std::errc(), 1.00000024f},                     // above half a step
      {"1.0000010000000000000000001p+0", 30, std::errc(), 1.00000012f},  // just above a tie
      {"-0p+0", 5, std::errc(), -0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float v = 42;
    auto [end, ec] = readFloat(c.text, c.text + std::strlen(c.text), v, FloatForm::hex);
    EXPECT_EQ(end - c.text, c.used);
    EXPECT_EQ(ec, c.ec);
    // Compared as bits so that the last row fails if the minus sign of zero is lost.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(c.value));
  }
}

TEST(FloatText, HexTextIsTheShortestExactFormAndReadsBackToTheSameBits) {
  const std::pair<double, const char*> doubles[] = {
      {0.1, "1.999999999999ap-4"},
      {std::numeric_limits<double>::denorm_min(), "0.0000000000001p-1022"},
      {3e-320, "0.00000000017b8p-1022"},
      {-1024.0, "-1p+10"},
      {std::numeric_limits<double>::max(), "1.fffffffffffffp+1023"},
      {0.0, "0p+0"},
  };
  for (auto [v, text] : doubles) EXPECT_EQ(hexText(v), text);
  // Below the normal range the exponent stays at -126 and the leading digit is 0. The least float
  // is 2^-149, which is 2^-23 times 2^-126, hence 0.000002p-126.
  const std::pair<float, const char*> floats[] = {
      {0.0f, "0p+0"},
      {-0.0f, "-0p+0"},
      {1.5f, "1.8p+0"},
      {0.1f, "1.99999ap-4"},
      {std::numeric_limits<float>::denorm_min(), "0.000002p-126"},
      {std::numeric_limits<float>::min(), "1p-126"},
      {1e-40f, "0.022d84p-126"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
      {std::nanf(""), "nan"},
      {-std::nanf(""), "-nan"},
  };
  for (auto [v, text] : floats) EXPECT_EQ(hexText(v), text);

  std::mt19937_64 gen(3);
  for (int i = 0; i < 200'000; ++i) {
    // One draw serves both types: all 64 bits as a double, the low 32 as a float. Each is tested
    // for being finite on its own.
    auto bits = gen();
    double d = std::bit_cast<double>(bits);
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    // The text "nan" does not hold a NaN's remaining bits, so only finite values can be expected
    // back unchanged.
    if (std::isfinite(d)) {
      std::string s = hexText(d);
      double back = 0;
      ASSERT_EQ(readFloat(s.data(), s.data() + s.size(), back, FloatForm::hex).ec, std::errc()) << s;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(back), bits) << s;
      // strtod needs the 0x prefix, and after the sign: "-1p+10" becomes "-0x1p+10". This second
      // reader shows that the text itself is right, not just that hexText and readFloat agree.
      std::string c = d < 0 ? "-0x" + s.substr(1) : "0x" + s;
      ASSERT_EQ(std::strtod(c.c_str(), nullptr), d) << s;
    }
    if (std::isfinite(f)) {
      std::string s = hexText(f);
      float back = 0;
      ASSERT_EQ(readFloat(s.data(), s.data() + s.size(), back, FloatForm::hex).ec, std::errc()) << s;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << s;
    }
  }
}
