# The two commands of the README, plus bench and fuzz. Each one installs what it needs first.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

export QTWEBENGINE_DISABLE_SANDBOX := 1

.PHONY: deps build test demo bench fuzz screenshots package

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

demo: build
	@./scripts/demo.sh $(BUILD)

bench: build
	@./scripts/bench.sh $(BUILD)

fuzz: build
	@./scripts/fuzz.sh $(BUILD)

# The Debian packages kavlora and kavlora-demo, written into $(BUILD)/packages.
package: build
	@cd $(BUILD) && cpack -B packages >/dev/null && ls packages/*.deb

# Draws the main window, the browser window on the demo site and the notice
# into docs/screenshots/ (offscreen; no display needed).
screenshots: build
	@$(BUILD)/bin/kavlora-screenshots docs/screenshots
