# Builds, runs and tests Vantrel. Every target installs the Debian packages it needs first.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
CLANG_BUILD ?= build-clang
BENCH_BUILD ?= build-bench
TIDY_BUILD  ?= build-tidy
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS        ?= $(shell nproc)

.PHONY: deps configure build programs run check format-check test test-long test-release test-asan \
        test-asan-gui test-clang test-tidy test-fuzz fuzz tidy package bench docs clean

deps:
	@sh scripts/install-deps.sh

# $(BUILD) is configured one way by every target that uses it (run, test-release, package), so
# that each reuses what the others compiled.
configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVANTREL_WERROR=ON

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Only what make run starts: the editor with its help book and the command-line tool.
programs: configure
	cmake --build $(BUILD) -j$(JOBS) --target vantrel vantrel-cli vantrel_help

# Starts the editor when a display is available; otherwise shows the command-line tool on the
# carpet example: the tileset generated, grown and checked against the fractal, and pictures.
run: programs
	@sh scripts/run.sh $(BUILD)

# The fast inner loop: builds only the core tests (and vantrel-cli, which some of them run) and
# runs the tests labelled core, in seconds once the build is up to date.
check: configure
	cmake --build $(BUILD) -j$(JOBS) --target core_tests
	cd $(BUILD) && ctest -L core --output-on-failure -j$(JOBS)

# Every C++ file of the tree formatted as .clang-format says (clang-format prints what differs).
FORMAT_DIRS = model tiles generator assembly pictures commands editor cli python gui tests bench
format-check: deps
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print | sort | xargs clang-format --dry-run --Werror

# What CI runs, warnings as errors throughout: the format of every C++ file; the whole suite in a
# Release build with GCC; the core, the command-line tool and their tests under ASan and UBSan;
# the checks of .clang-tidy; then every fuzz harness, built with Clang, for 9 seconds as a smoke
# test.
test: format-check test-release test-asan test-tidy test-fuzz

# The slower checks that make test leaves out, to run by hand before a release or after a change
# of the build: the editor's tests and the end-to-end scripts under ASan and UBSan, and the core
# and its tests built and run with Clang.
test-long: test-asan-gui test-clang

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_WERROR=ON \
	    -DVANTREL_GUI=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

# The whole suite under ASan and UBSan, the editor's tests and the end-to-end scripts included.
test-asan-gui: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_WERROR=ON \
	    -DVANTREL_GUI=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

test-clang: deps
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DVANTREL_WERROR=ON \
	    -DVANTREL_GUI=OFF
	cmake --build $(CLANG_BUILD) -j$(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j$(JOBS)

# The checks of .clang-tidy over every source of the tree (slow: several minutes on 2 cores).
tidy:
	@sh scripts/install-deps.sh tidy
	cmake -S . -B $(TIDY_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
	    -DVANTREL_BENCHMARKS=ON
	run-clang-tidy -quiet -p $(TIDY_BUILD) -j $(JOBS) \
	    "$(CURDIR)/(model|tiles|generator|assembly|pictures|commands|editor|cli|gui|python|tests|bench)/"

test-tidy: tidy

# The smoke run of the fuzz harnesses: 9 seconds each, so that all fourteen take little more in all
# than the six of before did at 20 seconds (about two minutes), which keeps CI's whole run under
# its 25 minutes. Longer runs are `make fuzz` (60 s each) or `make fuzz FUZZ_SECONDS=600`.
test-fuzz:
	$(MAKE) fuzz FUZZ_SECONDS=9

# Builds the libFuzzer harnesses of tests/fuzz with Clang and runs each for FUZZ_SECONDS seconds.
# Warnings are errors here too, so Clang's warnings on the core and the command-line tool fail
# make test even without the Clang build of make test-long.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	    -DVANTREL_FUZZ=ON -DVANTREL_GUI=OFF -DVANTREL_TESTS=OFF -DVANTREL_PYTHON=OFF -DVANTREL_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	@sh scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Python module's API reference as HTML in $(BUILD)/docs/html (index.html), made by Sphinx
# from the built module's docstrings and its stubs (docs/api/conf.py). Not part of make test.
docs: configure
	cmake --build $(BUILD) -j$(JOBS) --target vantrel_python
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 -m sphinx -q -b html docs/api $(BUILD)/docs/html
	@echo "API reference: $(BUILD)/docs/html/index.html"

# The Debian package of the Release build: $(BUILD)/vantrel_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

bench:
	@sh scripts/install-deps.sh bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVANTREL_BENCHMARKS=ON -DVANTREL_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j$(JOBS)
	@sh scripts/bench.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(BENCH_BUILD) $(TIDY_BUILD) $(FUZZ_BUILD)
