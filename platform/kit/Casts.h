// Casts for the player's body and weapons that pass through trigger volumes (pickups, climb edges,
// blast zones, scripted volumes): a cast goes on from just inside a trigger it meets until it meets
// what `stops` accepts.
#pragma once

#include <optional>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {
class PhysicsWorld;
}

namespace kit {

// A solid collider: what a cast stops at unless told otherwise.
bool solid(const engine::RaycastHit& hit);

// The first hit along the cast that `stops` accepts, measured from `from`; a `radius` above 0
// sweeps a ball. At most a few triggers are passed on one cast; past them it reports nothing.
std::optional<engine::RaycastHit> castThrough(engine::PhysicsWorld& physics, engine::Vec3 from, engine::Vec3 dir,
                                              float length, engine::LayerMask mask, float radius = 0,
                                              bool (*stops)(const engine::RaycastHit&) = &solid);

}  // namespace kit
