# Two entry points: `make run` builds and starts the engine (ARGS=bench runs the
# benchmark), `make test` builds and runs every test in three configurations.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run bench test build clean release asan tsan m32 compare-32bit fuzz fuzz-build

build: release

release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	cmake --build build/release -j $(JOBS)

asan:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVAR_SANITIZE=address -DKESTOVAR_BENCHMARKS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build build/asan -j $(JOBS)

tsan:
	cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVAR_SANITIZE=thread -DKESTOVAR_BENCHMARKS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build build/tsan -j $(JOBS)

run: release
	./build/release/kestovar $(ARGS)

bench: release
	./build/release/kestovar bench

# Release runs everything (the heavy perft and benchmark tests included); the
# sanitizer builds run all but the heavy tests, and the thread sanitizer the
# two-thread tests.
test: release asan tsan m32 fuzz-build
	cd build/release && ctest -j $(JOBS) --output-on-failure
	cd build/asan && ctest -j $(JOBS) --output-on-failure -LE slow
	cd build/tsan && ctest -j $(JOBS) --output-on-failure -L threads
	.ci/compare-32bit build/release/kestovar build/m32/kestovar
	fuzz/run build/fuzz $(FUZZ_SECONDS)

# The engine alone for 32-bit x86 (GoogleTest is not installed for 32 bits).
m32:
	cmake -S . -B build/m32 -DCMAKE_BUILD_TYPE=Release -DKESTOVAR_TESTS=OFF -DKESTOVAR_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-m32 $(CMAKE_FLAGS) >/dev/null
	cmake --build build/m32 -j $(JOBS) --target kestovar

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
