# The two commands that matter: `make run` plays, `make test` tests.
BUILD      ?= build/release
TEST_BUILD ?= build/test
TSAN_BUILD ?= build/tsan
BENCH_BUILD ?= build/bench
WIN_BUILD  ?= build/windows
DIST       ?= dist
PREFIX     ?= /usr/local
PACKAGE_BUILD ?= build/package
GEN        := -G Ninja
# Our own builds stop at any warning; a player's build does not.
STRICT     := -DMEDIVOX_WERROR=ON

.PHONY: run build test deps test-deps bench media clean install format format-check package \
        windows windows-deps windows-config dist

deps:
	@bash scripts/install-deps

test-deps:
	@bash scripts/install-deps --test

windows-deps:
	@bash scripts/install-deps --windows

# The Windows build: cross-built with mingw-w64 against SDL2, SDL2_mixer, libjpeg-turbo and
# GoogleTest built once from Debian's sources (cached outside the clone by
# scripts/windows-deps). Its tests run under Wine and play the Linux test build.
windows-config:
	@deps=$$(bash scripts/windows-deps) && cmake -S . -B $(WIN_BUILD) $(GEN) \
	  --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release $(STRICT) \
	  -DMEDIVOX_WIN_DEPS="$$deps" -DMEDIVOX_LINUX_GAME=$(CURDIR)/$(TEST_BUILD)/app/medivox >/dev/null

# dist/medivox-<version>-windows-x64.zip
windows: windows-deps
	@$(MAKE) --no-print-directory windows-config
	@cmake --build $(WIN_BUILD) --target medivox
	@bash scripts/package-windows $(WIN_BUILD) $(DIST)

build: deps
	@cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEDIVOX_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)

run: build
	./$(BUILD)/app/medivox

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# dist/medivox_<version>_amd64.deb
package: test-deps
	@bash scripts/build-package $(PACKAGE_BUILD) $(DIST)

# Every release file in dist/: the Debian package, the Windows zip and installer, SHA256SUMS.
dist: package windows
	@tmp=$$(mktemp -d) && cd $$tmp && cmake -E tar xf $(CURDIR)/$(DIST)/medivox-*-windows-x64.zip && \
	  cd $(CURDIR) && bash scripts/windows-installer $$tmp/medivox-*-windows-x64 $(DIST) && rm -rf $$tmp
	@cd $(DIST) && rm -f SHA256SUMS && sha256sum *.deb *.zip *-setup.exe >SHA256SUMS && cat SHA256SUMS

test: test-deps format-check
	@cmake -S . -B $(TEST_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug $(STRICT) -DMEDIVOX_SANITIZE=address,undefined >/dev/null
	@cmake --build $(TEST_BUILD)
	@cmake -S . -B $(TSAN_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug $(STRICT) -DMEDIVOX_SANITIZE=thread >/dev/null
	@cmake --build $(TSAN_BUILD) --target net_tests
	@$(MAKE) --no-print-directory windows-config
	@cmake --build $(WIN_BUILD)
	@cd $(TEST_BUILD) && ctest --output-on-failure --timeout 300
	@cd $(TSAN_BUILD) && ctest --output-on-failure --timeout 300 -L net
	@cd $(WIN_BUILD) && ctest --output-on-failure --timeout 400

bench: test-deps
	@cmake -S . -B $(BENCH_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Release $(STRICT) -DMEDIVOX_TESTS=OFF -DMEDIVOX_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD)
	@cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEDIVOX_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)
	@bash scripts/run-benchmarks $(BENCH_BUILD) $(BUILD)/app/medivox

media:
	@bash tools/make-media.sh

# The sources as .clang-format has them.
format:
	@bash scripts/format --fix

format-check:
	@bash scripts/format --check

clean:
	rm -rf build $(DIST)
