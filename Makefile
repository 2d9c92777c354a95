# Two entry points: `make run` builds and starts the engine (ARGS=bench runs the
# benchmark) and needs only a compiler, CMake and make; `make test` installs
# what the tests need, then builds and runs every test in three configurations.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run bench test test-deps test-all build clean release asan tsan m32 bare compare-32bit fuzz fuzz-build

# GoogleTest and Google Benchmark are looked up on every configure (CMake would
# otherwise keep a look-up disabled by an earlier CMAKE_FLAGS); the tests and
# benchmarks are built where they are found, and `make test` insists on them.
REQUIRE_FRAMEWORKS = OFF
FRAMEWORKS = -UCMAKE_DISABLE_FIND_PACKAGE_GTest -UCMAKE_DISABLE_FIND_PACKAGE_benchmark \
	-DKESTOVAR_REQUIRE_FRAMEWORKS=$(REQUIRE_FRAMEWORKS)

build: release

release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release $(FRAMEWORKS) $(CMAKE_FLAGS) >/dev/null
	cmake --build build/release -j $(JOBS)

asan:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVAR_SANITIZE=address -DKESTOVAR_BENCHMARKS=OFF $(FRAMEWORKS) $(CMAKE_FLAGS) >/dev/null
	cmake --build build/asan -j $(JOBS)

tsan:
	cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVAR_SANITIZE=thread -DKESTOVAR_BENCHMARKS=OFF $(FRAMEWORKS) $(CMAKE_FLAGS) >/dev/null
	cmake --build build/tsan -j $(JOBS)

run: release
	./build/release/kestovar $(ARGS)

bench: release
	./build/release/kestovar bench

# The prerequisites first (installed, or named and the run stopped), and only
# then the builds, so that nothing is built with part of its tools.
test: test-deps
	@$(MAKE) --no-print-directory test-all

test-deps:
	.ci/install-test-deps

# Release runs everything (the heavy perft and benchmark tests included); the
# sanitizer builds run all but the heavy tests, and the thread sanitizer the
# two-thread tests. A configuration without tests is an error, not a pass.
test-all: REQUIRE_FRAMEWORKS = ON
test-all: release asan tsan m32 bare fuzz-build
	cd build/release && ctest -j $(JOBS) --output-on-failure --no-tests=error
	cd build/asan && ctest -j $(JOBS) --output-on-failure --no-tests=error -LE slow
	cd build/tsan && ctest -j $(JOBS) --output-on-failure --no-tests=error -L threads
	.ci/compare-32bit build/release/kestovar build/m32/kestovar
	fuzz/run build/fuzz $(FUZZ_SECONDS)

# The engine alone for 32-bit x86 (GoogleTest is not installed for 32 bits).
m32:
	cmake -S . -B build/m32 -DCMAKE_BUILD_TYPE=Release -DKESTOVAR_TESTS=OFF -DKESTOVAR_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-m32 $(CMAKE_FLAGS) >/dev/null
	cmake --build build/m32 -j $(JOBS) --target kestovar

# The engine as a machine without GoogleTest and Google Benchmark builds it:
# it must build and answer the protocol's handshake.
BARE_FLAGS = -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE
bare:
	cmake -S . -B build/bare -DCMAKE_BUILD_TYPE=Release $(BARE_FLAGS) $(CMAKE_FLAGS) >/dev/null
	cmake --build build/bare -j $(JOBS)
	printf 'uci\nquit\n' | timeout 60 build/bare/kestovar | grep -qx uciok
	@echo "bare: the engine builds and starts without the test frameworks"

# Perft counts and benchmark nodes of the 32-bit build against the 64-bit one.
compare-32bit: release m32
	.ci/compare-32bit build/release/kestovar build/m32/kestovar

# libFuzzer targets (clang, address and undefined-behaviour sanitizers), each
# run for FUZZ_SECONDS from the committed seeds in fuzz/corpus/.
FUZZ_SECONDS ?= 60
fuzz-build:
	cmake -S fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build build/fuzz -j $(JOBS)

fuzz: fuzz-build
	fuzz/run build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
