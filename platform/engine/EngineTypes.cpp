// Registration of the engine's own component types. Each subsystem adds its line here.
#include "platform/engine/EngineTypes.h"

#include "platform/engine/Registry.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Environment.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScopeOverlay.h"
#include "platform/engine/ui/QualityButton.h"
#include "platform/engine/ui/SettingSlider.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace engine {

// Gives the registry the engine's own component types, each under a text name, and then ties text
// names to the data members of four UI types. The registration function keeps nothing itself: what
// it adds lives in the registry the caller passes in. The describe functions work on types and not
// on instances, since they hand over pointers to members. Both halves use string literals, so
// renaming a class or member in C++ leaves the outward name as it was.
void registerEngine(Registry& registry) {
  // The type and its name are given separately and the compiler does not compare them, so a
  // mismatched pair would still build. A new engine component needs its own line in this list.
  registry.add<Animator>("Animator");
  registry.add<AudioSource>("AudioSource");
  registry.add<Camera>("Camera");
  registry.add<ShapeRenderer>("ShapeRenderer");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<Light>("Light");
  registry.add<Environment>("Environment");
  registry.add<ParticleSystem>("ParticleSystem");
  registry.add<NavAgent>("NavAgent");
  // Each collider shape is a type of its own; no line here adds a general collider that would take
  // its shape from a field.
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<Rigidbody>("Rigidbody");
  registry.add<Canvas>("Canvas");
  registry.add<RectTransform>("RectTransform");
  registry.add<Text>("Text");
  registry.add<Image>("Image");
  registry.add<Button>("Button");
  registry.add<Slider>("Slider");
  registry.add<InputField>("InputField");
  registry.add<ScopeOverlay>("ScopeOverlay");
  registry.add<SettingSlider>("SettingSlider");
  registry.add<QualityButton>("QualityButton");
}

void Canvas::describe(Describe<Canvas>& d) {
  // A pointer to member names a place within any Canvas, so no particular canvas is read or
  // changed here. A member left out of the chain is not described by this function.
  d.field("sortOrder", &Canvas::sortOrder).field("designSize", &Canvas::designSize);
}

void Image::describe(Describe<Image>& d) {
  // Each call hands back something the next can be chained to, so a further field is one more link
  // before the semicolon.
  d.field("color", &Image::color)
      .field("fillAmount", &Image::fillAmount)
      .field("sprite", &Image::sprite)
      .field("uvMin", &Image::uvMin)
      .field("uvMax", &Image::uvMax)
      .field("slice", &Image::slice)
      .field("raycastTarget", &Image::raycastTarget);
}

void ScopeOverlay::describe(Describe<ScopeOverlay>& d) {
  d.field("color", &ScopeOverlay::color)
      .field("size", &ScopeOverlay::size)
      .field("reticleColor", &ScopeOverlay::reticleColor)
      .field("reticleWidth", &ScopeOverlay::reticleWidth)
      .field("centreGap", &ScopeOverlay::centreGap);
}

void Text::describe(Describe<Text>& d) {
  d.field("text", &Text::text)
      .field("color", &Text::color)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace engine
