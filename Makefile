# Two entry points: `make run` builds and starts the engine (ARGS=bench runs the
# benchmark), `make test` builds and runs every test in three configurations.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run bench test build clean release asan tsan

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
test: release asan tsan
	cd build/release && ctest -j $(JOBS) --output-on-failure
	cd build/asan && ctest -j $(JOBS) --output-on-failure -LE slow
	cd build/tsan && ctest -j $(JOBS) --output-on-failure -L threads

clean:
	rm -rf build
