// Reading: the digits are gathered into an integer (at most kMaxDigits decimal digits, and a note
// whether any nonzero digit was dropped past them), then either the short exact case (an integer
// below 2^53 times or over a power of ten that is itself exact: one correctly rounded operation) or
// the exact one: big integers N / D, 64 bits of the quotient by long division and whether anything
// is left. Both paths, and the hex form, end in the same rounding to the target's bits.
#include "platform/engine/FloatText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// A halfway point between two doubles has at most 767 significant decimal digits, so digits past
// the 800th only decide whether the number is above the kept ones, never how it rounds.
constexpr int kMaxDigits = 800;
// Exponents are held to this size while they are read; far past any value a double can reach.
constexpr long kExponentCap = 100'000;

// The same bits as another type (std::bit_cast, which not every standard library has yet).
template <class To, class From>
To sameBits(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

template <class F>
struct Bits;
template <>
struct Bits<double> {
  using Word = std::uint64_t;
  static constexpr int kPrecision = 53;
  static constexpr int kMinExponent = -1022;
  static constexpr int kMaxExponent = 1023;
  static constexpr int kMaxLead = 310;   // 10^310 and up overflow
  static constexpr int kMinLead = -330;  // below 10^-330 rounds to zero
  static constexpr int kExactPowers = 22;
};
template <>
struct Bits<float> {
  using Word = std::uint32_t;
  static constexpr int kPrecision = 24;
  static constexpr int kMinExponent = -126;
  static constexpr int kMaxExponent = 127;
  static constexpr int kMaxLead = 40;
  static constexpr int kMinLead = -47;
  static constexpr int kExactPowers = 10;
};

// Rounds m × 2^e, plus less than one unit of m's last bit when `above` is set, to F (ties to
// even). m is nonzero. Sets `range` when the result overflows or underflows to zero.
template <class F>
F assemble(bool negative, std::uint64_t m, long e, bool above, bool& range) {
  using B = Bits<F>;
  constexpr int p = B::kPrecision;
  int length = std::bit_width(m);
  long top = e + length - 1;  // m × 2^e is in [2^top, 2^(top+1))
  range = false;
  if (top > B::kMaxExponent) {
    range = true;
    return 0;
  }
  // Below the normal range fewer bits are kept; none at all below half the least step.
  long keep = top >= B::kMinExponent ? p : p - (B::kMinExponent - top);
  if (keep < 0) {
    range = true;
    return 0;
  }
  long drop = length - keep;
  if (drop > 0) {
    bool half = drop <= 64 && ((m >> (drop - 1)) & 1);
    above = above || (drop > 1 && (drop > 64 || (m & ((std::uint64_t{1} << (drop - 1)) - 1)) != 0));
    m = drop >= 64 ? 0 : m >> drop;
    if (half && (above || (m & 1))) ++m;
  } else {
    m <<= -drop;
  }
  long exponent = e + drop;  // the value is m × 2^exponent, m at most 2^p
  if (m == 0) {
    range = true;
    return 0;
  }
  if (m >> p) {  // the rounding carried into a new bit
    m >>= 1;
    ++exponent;
  }
  long biased = (m >> (p - 1)) ? exponent + (p - 1) - B::kMinExponent + 1 : 0;
  if (biased >= 2 * B::kMaxExponent + 1) {
    range = true;
    return 0;
  }
  using Word = typename B::Word;
  Word bits = static_cast<Word>(m & ((std::uint64_t{1} << (p - 1)) - 1)) |
              static_cast<Word>(static_cast<Word>(biased) << (p - 1));
  if (negative) bits |= static_cast<Word>(Word{1} << (sizeof(Word) * 8 - 1));
  return sameBits<F>(bits);
}

// A nonnegative big integer, 32-bit limbs, least significant first, of a fixed capacity that the
// bounds on the digits and the exponent keep every value inside (below 2^4000).
class Big {
 public:
  explicit Big(std::uint32_t v) : size_(v != 0) { limbs_[0] = v; }
  void mulAdd(std::uint32_t mul, std::uint32_t add) {
    std::uint64_t carry = add;
    for (std::size_t i = 0; i < size_; ++i) {
      carry += static_cast<std::uint64_t>(limbs_[i]) * mul;
      limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }
  void timesPowerOfTen(long n) {
    for (; n >= 9; n -= 9) mulAdd(1'000'000'000, 0);
    static constexpr std::uint32_t kSmall[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (n > 0) mulAdd(kSmall[n], 0);
  }
  void shiftLeft(long n) {
    if (size_ == 0 || n <= 0) return;
    auto whole = static_cast<std::size_t>(n / 32);
    int bits = static_cast<int>(n % 32);
    limbs_[size_ + whole] = 0;
    for (std::size_t i = size_; i-- > 0;) {
      limbs_[i + whole + 1] |= bits ? limbs_[i] >> (32 - bits) : 0;
      limbs_[i + whole] = limbs_[i] << bits;
    }
    std::fill(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole), 0);
    size_ += whole + 1;
    trim();
  }
  // Divides by d where the quotient is below 2^32; *this becomes the remainder.
  std::uint32_t divide(const Big& d) {
    // An estimate from the leading bits that is never above the quotient and at most a few
    // below, then the few subtractions left.
    long from = std::max(0L, d.bitLength() - 32);
    std::uint64_t lead = d.bitsFrom(from) + (from > 0);
    std::uint64_t q = bitsFrom(from) / lead;
    subtractTimes(d, q);
    for (; *this >= d; ++q) subtractTimes(d, 1);
    return static_cast<std::uint32_t>(q);
  }
  long bitLength() const {
    if (size_ == 0) return 0;
    return static_cast<long>(32 * (size_ - 1)) + std::bit_width(limbs_[size_ - 1]);
  }
  bool isZero() const { return size_ == 0; }
  // The 64 bits from bit `position` up (the value must be below 2^(position + 64)).
  std::uint64_t bitsFrom(long position) const {
    auto limb = [&](std::size_t i) -> std::uint64_t { return i < size_ ? limbs_[i] : 0; };
    auto i = static_cast<std::size_t>(position / 32);
    int shift = static_cast<int>(position % 32);
    std::uint64_t low = limb(i) | limb(i + 1) << 32;
    return (low >> shift) | (shift ? limb(i + 2) << (64 - shift) : 0);
  }
  friend bool operator>=(const Big& a, const Big& b) {
    if (a.size_ != b.size_) return a.size_ > b.size_;
    for (std::size_t i = a.size_; i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] > b.limbs_[i];
    return true;
  }

 private:
  // *this -= d × q, where that is at most *this.
  void subtractTimes(const Big& d, std::uint64_t q) {
    std::uint64_t carry = 0, borrow = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      std::uint64_t product = (i < d.size_ ? d.limbs_[i] * q : 0) + carry;
      carry = product >> 32;
      std::uint64_t diff = limbs_[i] - (product & 0xffffffffu) - borrow;
      limbs_[i] = static_cast<std::uint32_t>(diff);
      borrow = diff >> 63;
    }
    trim();
  }
  void trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }
  std::array<std::uint32_t, 128> limbs_{};
  std::size_t size_;
};

// The parts of a decimal number: digits × 10^exponent, `above` when nonzero digits were dropped.
struct Decimal {
  std::string digits;  // significant digits, no leading or trailing zeros
  long exponent = 0;
  bool above = false;
};

// The value of a Decimal with at least one digit, exactly, by long division of N by D.
template <class F>
F exactValue(bool negative, const Decimal& d, bool& range) {
  Big n(0);
  for (std::size_t i = 0; i < d.digits.size(); i += 9) {
    std::size_t count = std::min<std::size_t>(9, d.digits.size() - i);
    std::uint32_t chunk = 0;
    for (std::size_t k = 0; k < count; ++k)
      chunk = chunk * 10 + static_cast<std::uint32_t>(d.digits[i + k] - '0');
    static constexpr std::uint32_t kScale[] = {1,      10,      100,      1000,      10000,
                                               100000, 1000000, 10000000, 100000000, 1000000000};
    n.mulAdd(kScale[count], chunk);
  }
  Big den(1);
  if (d.exponent >= 0)
    n.timesPowerOfTen(d.exponent);
  else
    den.timesPowerOfTen(-d.exponent);
  // Scale so that den <= n < 2 den: the value is then (n / den) × 2^top.
  long top = n.bitLength() - den.bitLength();
  if (top > 0) den.shiftLeft(top);
  if (top < 0) n.shiftLeft(-top);
  if (!(n >= den)) {
    n.shiftLeft(1);
    --top;
  }
  // m = n × 2^63 / den in two steps of long division (64 bits, the first of them 1), and n what
  // is left.
  n.shiftLeft(31);
  std::uint64_t m = n.divide(den);
  n.shiftLeft(32);
  m = m << 32 | n.divide(den);
  return assemble<F>(negative, m, top - 63, d.above || !n.isZero(), range);
}

template <class F>
F decimalValue(bool negative, const Decimal& d, bool& range) {
  using B = Bits<F>;
  range = false;
  long lead = static_cast<long>(d.digits.size()) + d.exponent;  // the value is below 10^lead
  if (lead > B::kMaxLead || lead < B::kMinLead) {
    range = true;
    return 0;
  }
  // The short exact case: the digits fit the target's precision, the power of ten is exact.
  if (!d.above && d.digits.size() <= 19 && std::abs(d.exponent) <= B::kExactPowers) {
    std::uint64_t m = 0;
    for (char c : d.digits) m = m * 10 + static_cast<std::uint64_t>(c - '0');
    if (m <= (std::uint64_t{1} << B::kPrecision)) {
      F power = 1;
      for (long i = 0; i < std::abs(d.exponent); ++i) power *= 10;
      F v = d.exponent < 0 ? static_cast<F>(m) / power : static_cast<F>(m) * power;
      return negative ? -v : v;
    }
  }
  return exactValue<F>(negative, d, range);
}

bool digitOf(char c, FloatForm form, int& value) {
  if (c >= '0' && c <= '9') return value = c - '0', true;
  if (form == FloatForm::hex && c >= 'a' && c <= 'f') return value = c - 'a' + 10, true;
  if (form == FloatForm::hex && c >= 'A' && c <= 'F') return value = c - 'A' + 10, true;
  return false;
}

bool startsWithWord(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

// Reads "e-12" / "p+4" at p when it is there, whole; returns where it ends (p when it isn't).
const char* readExponent(const char* p, const char* last, char letter, long& exponent) {
  if (p == last || (*p | 0x20) != letter) return p;
  const char* q = p + 1;
  bool negative = false;
  if (q != last && (*q == '+' || *q == '-')) negative = *q++ == '-';
  if (q == last || *q < '0' || *q > '9') return p;
  long value = 0;
  for (; q != last && *q >= '0' && *q <= '9'; ++q) value = std::min(kExponentCap, value * 10 + (*q - '0'));
  exponent = negative ? -value : value;
  return q;
}

template <class F>
std::from_chars_result read(const char* first, const char* last, F& value, FloatForm form) {
  const char* p = first;
  bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (startsWithWord(p, last, "inf")) {
    p += startsWithWord(p, last, "infinity") ? 8 : 3;
    value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    return {p, std::errc()};
  }
  if (startsWithWord(p, last, "nan")) {
    p += 3;
    // "nan(letters, digits and _)" takes the brackets too.
    const char* q = p;
    if (q != last && *q == '(') {
      auto named = [](char c) {
        return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
      };
      for (++q; q != last && named(*q);) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::numeric_limits<F>::quiet_NaN() : std::numeric_limits<F>::quiet_NaN();
    return {p, std::errc()};
  }

  // The digits, before and after the point. Decimal digits are kept as text; hex digits are
  // gathered into a 64-bit integer whose last digit's place `scale` counts in bits.
  Decimal decimal;
  std::uint64_t hexDigits = 0;
  long scale = 0;
  bool any = false, seenPoint = false;
  for (; p != last; ++p) {
    int digit = 0;
    if (*p == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (!digitOf(*p, form, digit)) break;
    any = true;
    if (form == FloatForm::hex) {
      if (hexDigits >> 60) {
        decimal.above = decimal.above || digit != 0;
        if (!seenPoint) scale += 4;
      } else {
        hexDigits = hexDigits * 16 + static_cast<std::uint64_t>(digit);
        if (seenPoint) scale -= 4;
      }
      continue;
    }
    if (digit == 0 && decimal.digits.empty()) {
      if (seenPoint) --decimal.exponent;
    } else if (decimal.digits.size() < kMaxDigits) {
      decimal.digits += static_cast<char>('0' + digit);
      if (seenPoint) --decimal.exponent;
    } else {
      decimal.above = decimal.above || digit != 0;
      if (!seenPoint) ++decimal.exponent;
    }
  }
  if (!any) return {first, std::errc::invalid_argument};
  long exponent = 0;
  p = readExponent(p, last, form == FloatForm::hex ? 'p' : 'e', exponent);

  F result = 0;
  bool range = false;
  if (form == FloatForm::hex) {
    if (hexDigits != 0) result = assemble<F>(negative, hexDigits, scale + exponent, decimal.above, range);
  } else {
    while (!decimal.digits.empty() && decimal.digits.back() == '0') {
      decimal.digits.pop_back();
      ++decimal.exponent;
    }
    decimal.exponent += exponent;
    if (!decimal.digits.empty()) result = decimalValue<F>(negative, decimal, range);
  }
  if (range) return {p, std::errc::result_out_of_range};
  if (result == 0 && negative) result = -result;
  value = result;
  return {p, std::errc()};
}

template <class F>
std::string hex(F value) {
  using B = Bits<F>;
  constexpr int p = B::kPrecision;
  auto bits = sameBits<typename B::Word>(value);
  bool negative = bits >> (sizeof(bits) * 8 - 1);
  std::string out = negative ? "-" : "";
  if (value != value) return out + "nan";
  if (value == std::numeric_limits<F>::infinity() || value == -std::numeric_limits<F>::infinity())
    return out + "inf";
  std::uint64_t fraction = bits & ((std::uint64_t{1} << (p - 1)) - 1);
  long biased = static_cast<long>((bits >> (p - 1)) & ((std::uint64_t{1} << (sizeof(bits) * 8 - p)) - 1));
  long exponent = 0;
  if (biased != 0) {
    out += '1';
    exponent = biased - 1 + B::kMinExponent;
  } else {
    out += '0';
    exponent = fraction != 0 ? B::kMinExponent : 0;
  }
  // The fraction's bits, left-aligned into whole hex digits, trailing zeros left out.
  constexpr int kDigits = (p - 1 + 3) / 4;
  fraction <<= kDigits * 4 - (p - 1);
  if (fraction != 0) {
    out += '.';
    for (int i = kDigits - 1; i >= 0 && fraction != 0; --i) {
      out += "0123456789abcdef"[(fraction >> (i * 4)) & 15];
      fraction &= (std::uint64_t{1} << (i * 4)) - 1;
    }
  }
  out += 'p';
  out += exponent < 0 ? '-' : '+';
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

}  // namespace

std::from_chars_result readFloat(const char* first, const char* last, double& value, FloatForm form) {
  return read(first, last, value, form);
}
std::from_chars_result readFloat(const char* first, const char* last, float& value, FloatForm form) {
  return read(first, last, value, form);
}
std::string hexText(double value) { return hex(value); }
std::string hexText(float value) { return hex(value); }

}  // namespace engine
