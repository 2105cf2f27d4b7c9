// What a frame cost the GPU in calls and triangles, counted by the drawers for benchmarks.
#pragma once

namespace desktop {

struct DrawStats {
  int calls = 0;
  long long triangles = 0;

  void add(long long trianglesDrawn) {
    ++calls;
    triangles += trianglesDrawn;
  }
  DrawStats& operator+=(const DrawStats& o) {
    calls += o.calls;
    triangles += o.triangles;
    return *this;
  }
};

}  // namespace desktop
