// Floating-point numbers read from text and written as text by the engine's own code, exactly, in
// every build of the game (some standard libraries the game is built with have no floating-point
// std::from_chars / std::to_chars).
//
// readFloat follows std::from_chars: an optional '-' (no '+', no spaces), then in the decimal form
// digits with an optional '.' and an optional exponent ("e-3"), in the hex form hex digits with an
// optional '.' and an optional binary exponent ("p+4"), no "0x"; "inf", "infinity" and "nan" in any
// case. The value is the nearest float or double (ties to even). The pointer returned is just past
// the longest such form; an exponent without digits is not taken. A value that rounds to infinity,
// or to zero from nonzero digits, is result_out_of_range and the target is left as it was; no form
// at all is invalid_argument.
#pragma once

#include <charconv>
#include <string>

namespace engine {

enum class FloatForm { decimal, hex };

std::from_chars_result readFloat(const char* first, const char* last, double& value,
                                 FloatForm form = FloatForm::decimal);
std::from_chars_result readFloat(const char* first, const char* last, float& value,
                                 FloatForm form = FloatForm::decimal);

// The shortest exact hex form, as std::to_chars(..., std::chars_format::hex) writes it: "1.8p+3",
// "-0p+0", "0.000002p-126" (below the normal range), "inf", "-nan".
std::string hexText(double value);
std::string hexText(float value);

}  // namespace engine
