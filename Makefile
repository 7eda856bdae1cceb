# The two commands a new machine needs:
#   make run    installs what is missing, builds and starts Quillmarch
#   make test   installs what is missing, builds and runs every test
# and, to install Quillmarch:
#   make install [PREFIX=~/.local]   builds and installs it (into /usr/local)
#   make package                     builds its Debian packages into build/dev
PRESET ?= dev
BUILD  := build/$(PRESET)
PREFIX ?= /usr/local

.PHONY: all setup configure build run test install package format format-check clean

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

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: build
	@cmake --build $(BUILD) --target package

format:
	@git ls-files -z '*.cc' '*.h' | xargs -0 clang-format -i

format-check: setup
	@git ls-files -z '*.cc' '*.h' | xargs -0 clang-format --dry-run -Werror

clean:
	@rm -rf build
