# Quorrel: make run | make test | make bench
BUILD ?= build
PROGRAM_DIR ?= $(BUILD)/Quorrel
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program keeps its data beside its own file, so it runs from a folder of its own.
run: build
	@mkdir -p $(PROGRAM_DIR)
	cp $(BUILD)/src/app/quorrel $(PROGRAM_DIR)/
	cp $(BUILD)/LinkReference.db $(PROGRAM_DIR)/
	cd $(PROGRAM_DIR) && ./quorrel

test: build
	bash scripts/check-format.sh
	bash scripts/check-layers.sh
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done

clean:
	rm -rf $(BUILD)
