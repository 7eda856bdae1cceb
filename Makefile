# The two commands a new machine needs:
#   make run    installs what is missing, builds and starts Quillmarch
#   make test   installs what is missing, builds and runs every test
PRESET ?= dev
BUILD  := build/$(PRESET)

.PHONY: all setup configure build run test format format-check clean

all: build

setup:
	@bash scripts/setup

$(BUILD)/build.ninja: CMakeLists.txt CMakePresets.json | setup
	@cmake --preset $(PRESET) >/dev/null

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	@$(BUILD)/app/quillmarch

test: build
	@ctest --preset $(PRESET)

format:
	@git ls-files -z '*.cc' '*.h' | xargs -0 clang-format -i

format-check: setup
	@git ls-files -z '*.cc' '*.h' | xargs -0 clang-format --dry-run -Werror

clean:
	@rm -rf build
