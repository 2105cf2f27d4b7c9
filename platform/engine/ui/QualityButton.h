// The drawing quality control of a settings screen: a button whose label names the window's level
// ("QUALITY HIGH") and whose press steps to the next. The level belongs to whatever draws the game
// (the desktop presenter offers a DrawQuality service); without one, headless, the press does
// nothing and the label names no level.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/Ref.h"

namespace engine {

class Text;

// Offered by the presenter; the game never stores or reads the level itself.
class DrawQuality : public EngineService {
 public:
  virtual std::string_view level() const = 0;  // "LOW", "MEDIUM", "HIGH" or "AUTO"
  virtual void next() = 0;                     // steps to the next level round and keeps it
};

class QualityButton : public Component {
 public:
  Ref<Text> label;
  std::string prefix = "QUALITY ";

  // A button binding: the next level.
  void Next();

  void onStart() override { show(); }

  static void describe(Describe<QualityButton>& d);

 private:
  void show();
};

}  // namespace engine
