// A text input field: focused by a press on it, typed into while focused, ended by a press elsewhere
// or by the return key.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/OpBinding.h"
#include "platform/engine/ui/PointerHandler.h"

namespace engine {

class InputField : public Component, public PointerHandler {
 public:
  std::string text;        // UTF-8
  int characterLimit = 0;  // in characters; 0 for none
  bool focused = false;
  bool interactable = true;
  // Bindings that name no argument get the text.
  std::vector<OpBinding> onEndEdit;

  // Takes the focus from any other field (which ends its edit).
  void focus();
  // Leaves the field and runs the bindings; nothing when it wasn't focused.
  void endEdit();
  // Typed characters in UTF-8: '\b' erases the last character, '\n' or '\r' ends the edit, other
  // control characters and broken UTF-8 are dropped; characters past the limit are dropped.
  void type(const std::string& typed);

  void onPointerDown(const PointerEvent&) override { focus(); }

  // Ends the edit of every focused field but `keep`.
  static void endEditsExcept(Engine& engine, const InputField* keep);

  static void describe(Describe<InputField>& d);
};

}  // namespace engine
