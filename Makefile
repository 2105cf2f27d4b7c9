# Everyday commands: `make play` runs the game, `make test` builds and runs every test.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: deps build release test play bench asan web serve clean format

deps:
	@scripts/deps.sh

# Configures and builds one preset: $(call build_preset,debug), or some of its targets:
# $(call build_preset,release,--target game)
define build_preset
	cmake --preset $(1) >/dev/null
	cmake --build --preset $(1) -j$(JOBS) $(2)
endef

build: deps
	$(call build_preset,debug)

release: deps
	$(call build_preset,release)

# The native tests, then the browser build's (skipped without emscripten or chromium, except in CI).
test: build
	ctest --preset debug -j$(JOBS) --output-on-failure
	@scripts/web_tests.sh

# Only the game itself: playing needs no tests or benchmarks.
play: deps
	$(call build_preset,release,--target game)
	@scripts/play.sh build/release/game

bench: release
	@scripts/bench.sh build/release

asan: deps
	$(call build_preset,asan)
	ctest --preset asan -j$(JOBS) --output-on-failure

# The browser build in build/web: the page, game.js, game.wasm and game.data, over the libraries
# scripts/web_deps.sh builds from Debian's source packages (cached outside the clone).
# Debian's emscripten finds its optimizer's parser only on Debian's node path.
# The game's own sources compile through ccache where it is installed (platform/web/WebLibraries.cmake).
web: export NODE_PATH := /usr/share/nodejs
web: deps
	@scripts/web_deps.sh >/dev/null
	@scripts/web_deps_prune.sh
	emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF \
	  -DGAME_BUILD_BENCH=OFF >/dev/null
	cmake --build build/web -j$(JOBS) --target game
	@scripts/web_page.py build/web

# build/web on http://127.0.0.1:8080/; HOST=0.0.0.0 for a phone on the same network.
serve:
	@scripts/serve.py build/web

format:
	git ls-files -z -- '*.h' '*.cpp' | xargs -0 -r clang-format -i

clean:
	rm -rf build
