// Floats written exactly in hex notation ("1.8p+1" is 3): what a recording keeps of a time or a
// point, so that reading it back gives the very same bits. The same text on every standard library.
#pragma once

#include <string>

namespace engine {

// As std::to_chars with std::chars_format::hex writes them: no "0x", the fewest hex digits,
// subnormals with a leading 0 at the smallest exponent, "inf" and "nan" with their sign.
std::string hexFloatText(double v);
std::string hexFloatText(float v);

}  // namespace engine
