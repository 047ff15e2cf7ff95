# Nomva: the two commands of the README, and the steps they share.
#   make run    build the program with its sample guide and start it
#   make test   build everything under the sanitizers and run every test
#   make walk   a long random walk through the program under the sanitizers
#               (EVENTS=100000 SEED=1 RUN_SIZE=2000 by default)
#   make fuzz   build the fuzz targets with clang and run each for FUZZ_SECONDS (default 600)
#               (FUZZ_TARGETS="fuzz_page ..." runs only those; FUZZ_WORKERS=N runs N processes of each)
# JOBS=N (default: the number of processors) limits the build's jobs and the tests run at once.

SHELL := /bin/bash
JOBS ?= $(shell nproc)
RELEASE_DIR ?= build/release
TEST_DIR ?= build/test
EVENTS ?= 100000
SEED ?= 1
RUN_SIZE ?= 2000
# CI treats warnings as errors; a developer's build reports them.
WERROR := $(if $(filter true 1,$(CI)),ON,OFF)

FUZZ_DIR ?= build/fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?=
FUZZ_WORKERS ?= 1

.PHONY: run test deps build-release build-test walk fuzz

deps:
	@missing=$$(for p in $$(grep -v -E '^\s*(#|$$)' debian-packages.txt); do \
	    dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q 'install ok installed' || echo "$$p"; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  sudo=$$( [ "$$(id -u)" -eq 0 ] || echo sudo ); \
	  if [ -n "$$sudo" ] && ! command -v sudo >/dev/null; then \
	    echo "make deps: installing needs root, and sudo is not installed."; \
	    echo "Run  su -c 'make deps'  (it asks for the root password; where sudo is set up: sudo make deps),"; \
	    echo "then your make command again."; \
	    exit 1; \
	  fi; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# Only what `make run` runs: the program and its sample guide. `cmake --build $(RELEASE_DIR)`
# builds the rest of the folder (the benchmarks).
build-release: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOMVA_TESTS=OFF -DNOMVA_WERROR=$(WERROR)
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target nomva sample_guide

build-test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNOMVA_SANITIZE=ON -DNOMVA_WERROR=$(WERROR)
	cmake --build $(TEST_DIR) -j $(JOBS)

run: build-release
	cd $(RELEASE_DIR) && ./nomva

test: build-test
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

walk: build-test
	$(TEST_DIR)/nomva_walk --seed $(SEED) --events $(EVENTS) --run-size $(RUN_SIZE)

fuzz: deps
	FUZZ_JOBS=$(JOBS) FUZZ_WERROR=$(WERROR) fuzz/run-fuzz.sh build $(FUZZ_DIR)
	FUZZ_WORKERS=$(FUZZ_WORKERS) fuzz/run-fuzz.sh run $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)
