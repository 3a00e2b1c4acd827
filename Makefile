# The newcomer's front door: `make run` builds the program and runs it on the
# bundled example in a scratch folder; `make test` builds and runs every test.
# `make test-arm64` cross-builds for 64-bit ARM Linux and runs every test under
# QEMU (needs g++-aarch64-linux-gnu and qemu-user). `make install` installs
# under PREFIX (DESTDIR is honoured); `make package` makes a Debian package.
BUILD ?= build
ARM64_BUILD ?= build-arm64
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all build run test test-arm64 install package clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	rm -rf $(BUILD)/demo
	cp -r examples $(BUILD)/demo
	cd $(BUILD)/demo && ../quorveld QUORVELD.CFG

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-arm64:
	cmake -S . -B $(ARM64_BUILD) -DCMAKE_BUILD_TYPE=Release --toolchain cmake/aarch64-linux-gnu.cmake
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	cd $(ARM64_BUILD) && ctest --output-on-failure -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) $(ARM64_BUILD)
