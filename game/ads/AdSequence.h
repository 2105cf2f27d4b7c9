// A rotation of ad networks with one fall-back: each request tries the next network in turn.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdNetwork.h"

namespace game {

struct AdSequence {
  int count = 0;  // index into adSequence of the network to try next
  std::vector<AdNetwork> adSequence;
  AdNetwork failOver = AdNetwork::EMPTY;
  bool skipFirst = true;  // the first request in each run of the game shows nothing
  bool isFirst = true;

  int Count() const { return count; }
  void Count(int value) { count = value; }
  // Reading it uses it up.
  bool IsFirst() { return std::exchange(isFirst, false); }
};

}  // namespace game

// Written as {"adSequence": ["CHARTBOOST", …], "failOver": "ENGINEADS", "skipFirst": false}; the
// rotation state is never configured.
template <>
struct engine::FieldCodec<game::AdSequence> {
  // The engine has no kind of its own for a record; it holds a list and reads as one group.
  static constexpr FieldKind kind = FieldKind::List;
  static void read(game::AdSequence& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const game::AdSequence& v);
};
