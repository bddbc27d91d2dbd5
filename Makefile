# The two commands a fresh machine needs: `make run` and `make test`.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: run test test-sanitize build deps test-deps frames clean

run: deps build
	$(BUILD_DIR)/viewer/h8viewer

test: test-deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-sanitize

# The unit tests again, built with the address and undefined-behaviour sanitizers.
test-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DH8VIEWER_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target viewer_tests platform_tests
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps:
	scripts/install-deps build

test-deps:
	scripts/install-deps test

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
