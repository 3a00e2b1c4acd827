# The newcomer's front door: `make run` builds the program and runs it on the
# bundled example in a scratch folder; `make test` builds and runs every test.
# `make test-arm64` cross-builds for 64-bit ARM Linux and runs every test under
# QEMU (needs g++-aarch64-linux-gnu and qemu-user). `make install` installs
# under PREFIX (DESTDIR is honoured); `make package` makes a Debian package.
# `make windows` cross-builds quorveld.exe with MinGW-w64, `make test-windows`
# runs its tests under Wine and `make run-windows` the example.
BUILD ?= build
ARM64_BUILD ?= build-arm64
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all build run test test-arm64 windows run-windows test-windows install package clean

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

windows:
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

run-windows: windows
	rm -rf $(WINDOWS_BUILD)/demo
	cp -r examples $(WINDOWS_BUILD)/demo
	cd $(WINDOWS_BUILD)/demo && ../emulator ../quorveld.exe QUORVELD.CFG

test-windows: windows
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ARM64_BUILD) $(WINDOWS_BUILD)
