# The two commands that matter: `make run` plays, `make test` tests.
BUILD      ?= build/release
TEST_BUILD ?= build/test
TSAN_BUILD ?= build/tsan
BENCH_BUILD ?= build/bench
GEN        := -G Ninja

.PHONY: run build test deps bench media clean install

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEDIVOX_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)

run: build
	./$(BUILD)/app/medivox

test: deps
	@cmake -S . -B $(TEST_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DMEDIVOX_SANITIZE=address,undefined >/dev/null
	@cmake --build $(TEST_BUILD)
	@cmake -S . -B $(TSAN_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DMEDIVOX_SANITIZE=thread >/dev/null
	@cmake --build $(TSAN_BUILD) --target net_tests
	@cd $(TEST_BUILD) && ctest --output-on-failure --timeout 300
	@cd $(TSAN_BUILD) && ctest --output-on-failure --timeout 300 -L net

bench: deps
	@cmake -S . -B $(BENCH_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Release -DMEDIVOX_TESTS=OFF -DMEDIVOX_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD)
	@cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEDIVOX_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)
	@bash scripts/run-benchmarks $(BENCH_BUILD) $(BUILD)/app/medivox

media:
	@bash tools/make-media.sh

clean:
	rm -rf build
