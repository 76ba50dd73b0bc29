# Builds, runs and tests Vantrel. Every target installs the Debian packages it needs first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
JOBS       ?= $(shell nproc)

.PHONY: deps build run test test-release test-asan package bench clean

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

# Starts the editor when a display is available, otherwise runs the command-line tool.
run: build
	@sh scripts/run.sh $(BUILD)

# The whole suite in a Release build, then the core suite again under ASan and UBSan.
test: test-release test-asan

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_GUI=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

# The Debian package of the Release build: $(BUILD)/vantrel_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

bench:
	@sh scripts/install-deps.sh bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVANTREL_BENCHMARKS=ON -DVANTREL_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j$(JOBS)
	@sh scripts/bench.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD)
