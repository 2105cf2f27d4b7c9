# Everyday commands: `make play` runs the game, `make test` builds and runs every test.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: deps build release test play bench asan clean format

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

test: build
	ctest --preset debug -j$(JOBS) --output-on-failure

# Only the game itself: playing needs no tests or benchmarks.
play: deps
	$(call build_preset,release,--target game)
	@scripts/play.sh build/release/game

bench: release
	@scripts/bench.sh build/release

asan: deps
	$(call build_preset,asan)
	ctest --preset asan -j$(JOBS) --output-on-failure

format:
	git ls-files -z -- '*.h' '*.cpp' | xargs -0 -r clang-format -i

clean:
	rm -rf build
