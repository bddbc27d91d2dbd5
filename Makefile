# The two commands a fresh machine needs: `make run` and `make test`.
BUILD_DIR ?= build
WINDOWS_BUILD_DIR ?= build-windows
SANITIZE_DIR ?= build-sanitize
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# The Windows program whose tests the Linux build's test run includes.
WINDOWS_PROGRAM = $(abspath $(WINDOWS_BUILD_DIR))/viewer/h8viewer.exe

.PHONY: run test test-sanitize build windows install frames deps test-deps windows-deps clean

run: deps build
	$(BUILD_DIR)/viewer/h8viewer

test: test-deps windows
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=ON \
	  -DWINDOWS_PROGRAM=$(WINDOWS_PROGRAM)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-sanitize

# The unit tests again, built with the address and undefined-behaviour sanitizers.
test-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DH8VIEWER_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target viewer_tests platform_tests
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# The program alone: no tests, benchmarks or frame generator, so no test framework to install.
build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target h8viewer

# The Windows program, cross-built with mingw-w64.
windows: windows-deps
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-w64-x86_64.cmake)
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)

# The program, its desktop entry and its icons under PREFIX (staged under DESTDIR when set).
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# Renders the 24 frames into viewer/assets again (see tools/framegen/README.md).
frames: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target framegen
	$(BUILD_DIR)/tools/framegen/framegen --out viewer/assets

deps:
	scripts/install-deps build

test-deps:
	scripts/install-deps test

windows-deps:
	scripts/install-deps windows

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR) $(SANITIZE_DIR)
