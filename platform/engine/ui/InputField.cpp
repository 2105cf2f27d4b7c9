// Focus and typing of input fields, one character at a time in UTF-8.
#include "platform/engine/ui/InputField.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 where the bytes are broken.
std::size_t sequenceLength(const std::string& s, std::size_t i) {
  // Bytes are compared unsigned, since a plain char may be signed and 0xC3 would then come out
  // negative.
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = at(i);
  // The lead byte sets the length: 0xC3 gives 2, 0xE2 gives 3. A stray continuation byte (0x80 to
  // 0xBF), 0xC0, 0xC1 and anything above 0xF4 can't start a sequence.
  std::size_t n = c < 0x80                 ? 1
                  : c >= 0xC2 && c <= 0xDF ? 2
                  : c >= 0xE0 && c <= 0xEF ? 3
                  : c >= 0xF0 && c <= 0xF4 ? 4
                                           : 0;
  // Checked before the loop, so a sequence cut off at the end of the string is never read past it.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and code points past U+10FFFF.
  if (n == 3 && ((c == 0xE0 && at(i + 1) < 0xA0) || (c == 0xED && at(i + 1) >= 0xA0))) return 0;
  if (n == 4 && ((c == 0xF0 && at(i + 1) < 0x90) || (c == 0xF4 && at(i + 1) >= 0x90))) return 0;
  return n;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t characterCount(const std::string& s) {
  std::size_t n = 0;
  // Every character has exactly one byte that isn't a continuation, so "é" (0xC3 0xA9) counts as
  // 1.
  for (char c : s) n += !isContinuation(c);
  return n;
}

void eraseLastCharacter(std::string& s) {
  while (!s.empty() && isContinuation(s.back())) s.pop_back();
  if (!s.empty()) s.pop_back();
}

}  // namespace

void InputField::endEditsExcept(Engine& engine, const InputField* keep) {
  for (InputField* f : engine.findAll<InputField>())
    if (f != keep && f->focused) f->endEdit();
}

void InputField::focus() {
  if (!interactable || !isActiveAndEnabled()) return;
  endEditsExcept(engine(), this);
  focused = true;
}

void InputField::endEdit() {
  if (!focused) return;
  // Cleared before the bindings run, so one that calls endEdit on this field again returns at once
  // instead of running them twice.
  focused = false;
  runBindings(onEndEdit, *this, text);
}

void InputField::type(const std::string& typed) {
  for (std::size_t i = 0; i < typed.size();) {
    std::size_t n = sequenceLength(typed, i);
    if (n == 0) {
      // Skips a single byte only, so a good character right after a broken one is still read.
      ++i;
      continue;
    }
    char c = typed[i];
    if (c == '\b') {
      eraseLastCharacter(text);
    } else if (c == '\n' || c == '\r') {
      endEdit();
      // What follows the return key is dropped: "ab\ncd" adds "ab" and ends the edit.
      return;
    } else if (!(n == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)) &&
               (characterLimit <= 0 || characterCount(text) < static_cast<std::size_t>(characterLimit))) {
      text.append(typed, i, n);
    }
    i += n;
  }
}

void InputField::describe(Describe<InputField>& d) {
  d.field("text", &InputField::text)
      .field("characterLimit", &InputField::characterLimit)
      .field("focused", &InputField::focused)
      .field("interactable", &InputField::interactable)
      .field("onEndEdit", &InputField::onEndEdit)
      .op("focus", &InputField::focus)
      .op("endEdit", &InputField::endEdit);
}

}  // namespace engine
