# What a new machine needs, each target installing the Debian packages it
# uses first (scripts/setup):
#   make run       builds and starts Quillmarch
#   make test [V=1]  builds and runs every test, showing the tests that fail
#                  and the summary (V=1: every test's start, result and output)
#   make           builds everything (the programs, the tests, the benchmarks)
#   make install [PREFIX=~/.local]   installs a build (into /usr/local)
#   make package   builds the Debian packages into build/dev and checks them
#   make fuzz [FUZZ_TIME=30]         fuzzes every generator (scripts/fuzz)
#   make bench     prints the benchmark table (scripts/bench)
#   make web       builds the browser page, build/web/app/web/quillmarch.html
#   make format, make format-check   clang-format
PRESET    ?= dev
BUILD     := build/$(PRESET)
PREFIX    ?= /usr/local
FUZZ_TIME ?= 30
SETUP     := bash scripts/setup
# ctest's full output is kept in the build folder's
# Testing/Temporary/LastTest.log whichever way it runs.
ifeq ($(V),1)
CTEST     := ctest
else
CTEST     := bash scripts/quiet-ctest --no-label-summary
endif

.PHONY: all build run test install package fuzz bench web format format-check clean

all: build

# Configures the build folder the first time and when the presets change;
# after that the build re-runs CMake itself when a CMakeLists.txt changes.
configure = if [ ! -f $(BUILD)/build.ninja ] || [ CMakePresets.json -nt $(BUILD)/build.ninja ]; then \
  cmake --preset $(PRESET) >/dev/null; fi

build:
	@$(SETUP) run
	@$(configure)
	@cmake --build --preset $(PRESET)

run:
	@$(SETUP) run
	@$(configure)
	@cmake --build --preset $(PRESET) --target quillmarch quillmarch-names
	@$(BUILD)/app/quillmarch

test:
	@$(SETUP) run test
	@$(configure)
	@cmake --build --preset $(PRESET)
	@$(CTEST) --preset $(PRESET)

# Builds first only where the build folder (or, before the first build, the
# source tree) is the caller's own. A build of another user's, as with
# `sudo make install`, is installed as it is, once it is finished, so that
# root writes nothing there but the list of installed files, which then
# goes to the folder's owner.
install:
	@owner=$$(stat -c %u $$([ -d $(BUILD) ] && echo $(BUILD) || echo .)); \
	if [ "$$owner" = "$$(id -u)" ]; then \
	  $(MAKE) --no-print-directory build PRESET=$(PRESET); \
	elif ! cmake --build $(BUILD) -- -n 2>/dev/null | grep -qx 'ninja: no work to do.'; then \
	  echo "install: $(BUILD) is not built, or not up to date; run 'make' as its owner first" >&2; \
	  exit 1; \
	fi
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip
	@if [ "$$(id -u)" = 0 ]; then chown --reference=$(BUILD) $(BUILD)/install_manifest.txt; fi

# The packages, then the same packages built and checked (lintian) by the
# test that `make test` leaves to this target.
package:
	@$(SETUP) run package
	@$(configure)
	@cmake --build --preset $(PRESET)
	@cmake --build $(BUILD) --target package
	@$(CTEST) --test-dir $(BUILD) --label-regex '^package$$' --output-on-failure

fuzz:
	@$(SETUP) run fuzz
	@bash scripts/fuzz --time $(FUZZ_TIME)

bench:
	@$(SETUP) run bench
	@$(configure)
	@cmake --build --preset $(PRESET)
	@bash scripts/bench --build $(BUILD)

web:
	@$(SETUP) web
	@if [ ! -f build/web/build.ninja ] || [ CMakePresets.json -nt build/web/build.ninja ]; then \
	  cmake --preset web >/dev/null; fi
	@cmake --build --preset web
	@echo "build/web/app/web/quillmarch.html: $$(wc -c <build/web/app/web/quillmarch.html) bytes"

# New files count before they are added: a file formatted only once it
# is tracked would land unformatted.
format:
	@$(SETUP) format
	@git ls-files -z --cached --others --exclude-standard '*.cc' '*.h' | \
	  xargs -0 clang-format -i

format-check:
	@$(SETUP) format
	@git ls-files -z --cached --others --exclude-standard '*.cc' '*.h' | \
	  xargs -0 clang-format --dry-run -Werror

clean:
	@rm -rf build
