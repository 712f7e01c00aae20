# The two commands of the README, plus bench and fuzz. Each one installs what it needs first.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

export QTWEBENGINE_DISABLE_SANDBOX := 1
# The build tool's own make need not name every folder it enters.
MAKEFLAGS += --no-print-directory

# What the demo runs: the program, its database tool and the demo site.
DEMO_TARGETS := kavlora kavlora-createdb kavlora-demo-site

.PHONY: deps configure build test demo bench fuzz screenshots package check-debian13

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The tests run as pharmacies run: under the Turkish locale. Tests about
# another locale set it themselves.
test: build
	cd $(BUILD) && env -u LC_ALL LANG=tr_TR.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Builds only what the demo runs; the tests and benchmarks wait for `make test`.
demo: configure
	@echo "Building the program, kavlora-createdb and the demo site in $(BUILD)/ (only the first time takes minutes)."
	@cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS)
	@echo "Starting the demo: the demo site, then Kavlora."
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

# Builds, tests and packages this tree in a clean Debian 13 root made from the
# Debian mirror of this machine's apt sources (BUILD/debian13), installs the packages there and starts the
# installed program once. Needs root; downloads about 1 GB.
check-debian13: build
	@./scripts/check-debian13.sh $(BUILD)
