#include "platform/engine/HexFloat.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// `fraction` holds the bits after the point, `bits` of them (a multiple of 4); `exponent` is the
// power of two of the leading digit, 1 for normal numbers and 0 for subnormal ones.
std::string hexText(bool negative, bool normal, std::uint64_t fraction, int bits, int exponent) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = negative ? "-" : "";
  text += normal ? '1' : '0';
  while (bits > 0 && (fraction & 0xF) == 0) {
    fraction >>= 4;
    bits -= 4;
  }
  if (bits > 0) {
    text += '.';
    for (int shift = bits - 4; shift >= 0; shift -= 4) text += kDigits[(fraction >> shift) & 0xF];
  }
  text += exponent < 0 ? "p-" : "p+";
  text += std::to_string(exponent < 0 ? -exponent : exponent);
  return text;
}

template <class F, class Bits, int kFractionBits, int kBias>
std::string write(F v) {
  bool negative = std::signbit(v);
  if (std::isnan(v)) return negative ? "-nan" : "nan";
  if (std::isinf(v)) return negative ? "-inf" : "inf";
  if (v == 0) return negative ? "-0p+0" : "0p+0";
  Bits raw = 0;
  std::memcpy(&raw, &v, sizeof v);  // not std::bit_cast: the browser build's library lacks it
  std::uint64_t fraction = raw & ((Bits{1} << kFractionBits) - 1);
  int biased = static_cast<int>((raw >> kFractionBits) & ((Bits{1} << (sizeof(F) * 8 - 1 - kFractionBits)) - 1));
  // The fraction is written in whole hex digits: padded on the right to a multiple of 4 bits.
  constexpr int kPad = (4 - kFractionBits % 4) % 4;
  bool normal = biased != 0;
  return hexText(negative, normal, fraction << kPad, kFractionBits + kPad, (normal ? biased : 1) - kBias);
}

}  // namespace

std::string hexFloatText(double v) { return write<double, std::uint64_t, 52, 1023>(v); }

std::string hexFloatText(float v) { return write<float, std::uint32_t, 23, 127>(v); }

}  // namespace engine
