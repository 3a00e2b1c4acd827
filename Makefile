# The newcomer's front door: `make run` builds the program and runs it on the
# bundled example in a scratch folder, then says where the bulletins are and
# how to view them; `make test` builds and runs every test.
# Both first install what they need (tools/deps: with apt-get as root, or
# they print the commands that do it); `make deps` does only that.
# NO_DEPS=1 skips the step for a machine set up by other means.
#
# `make test-asan` runs the tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, `make fuzz` every fuzz target for
# FUZZ_SECONDS. `make test-arm64` cross-builds for 64-bit ARM Linux and runs
# every test under QEMU. `make windows` cross-builds quorveld.exe with
# MinGW-w64, `make test-windows` runs its tests under Wine and
# `make run-windows` the example.
#
# `make install` installs what the build staged under PREFIX (DESTDIR is
# honoured) and `make uninstall` removes the same files again; neither
# builds nor writes into the build folder, so `make` as yourself, then
# `sudo make install`, leaves the build yours; `make package` makes the
# Debian packages and `make check-packages` holds them to lintian, info tags
# included.
#
# Before a target writes a folder, tools/rights checks that it may: as root,
# no target builds in a folder of another account's (root's `make run` in a
# user's clone), and `make install` stops with one line where PREFIX is not
# the user's to write.
BUILD ?= build
ASAN_BUILD ?= build-asan
ARM64_BUILD ?= build-arm64
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 20
DEPS = $(if $(NO_DEPS),@true,tools/deps)
MAKEFLAGS += --no-print-directory
# A cross build's toolchain is given when its folder is first configured;
# CMake keeps it, and warns when it is given again.
toolchain = $(if $(wildcard $(1)/CMakeCache.txt),,--toolchain $(2))
# $(call own,VARIABLE): the build folder VARIABLE names is one root may
# build in (tools/rights build).
own = @tools/rights build $@ $($(1)) $(1)
may_install = @tools/rights install $@ "$(DESTDIR)$(PREFIX)" $(BUILD)/stage

.PHONY: all build deps run test test-asan fuzz test-arm64 windows run-windows test-windows \
        install uninstall package check-packages clean

all: build

configure = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build:
	$(call own,BUILD)
	$(configure)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	$(DEPS) build test

# Only the programs (quorveld brings quorveld-preview), and their install
# staged for make install; the tests are built by make test.
run:
	$(DEPS) build
	$(call own,BUILD)
	$(configure)
	cmake --build $(BUILD) -j $(JOBS) --target quorveld_stage
	rm -rf $(BUILD)/demo
	cp -r examples $(BUILD)/demo
	cd $(BUILD)/demo && ../quorveld QUORVELD.CFG
	@echo
	@echo "The example's bulletins are in $(BUILD)/demo/. To view them:"
	@echo "  iconv -f CP437 -t UTF-8 $(BUILD)/demo/MAILSTAT.ASC   # the ASCII one, here"
	@[ ! -x $(BUILD)/quorveld-preview ] || \
	  echo "  cd $(BUILD)/demo && ../quorveld --preview out        # pictures: out/index.html"
	@echo "README.md tells more, in \"The bulletins and how to view them\"."

test:
	$(DEPS) build test
	$(MAKE) build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	$(DEPS) build test
	$(call own,ASAN_BUILD)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVELD_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz:
	$(DEPS) build fuzz
	@tools/rights build $@ build-fuzz
	fuzz/run $(FUZZ_SECONDS)

test-arm64:
	$(DEPS) build cross arm64
	$(call own,ARM64_BUILD)
	cmake -S . -B $(ARM64_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  $(call toolchain,$(ARM64_BUILD),cmake/aarch64-linux-gnu.cmake)
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	cd $(ARM64_BUILD) && ctest --output-on-failure -j $(JOBS)

windows:
	$(DEPS) build cross windows
	$(call own,WINDOWS_BUILD)
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  $(call toolchain,$(WINDOWS_BUILD),cmake/mingw-w64-x86_64.cmake)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

run-windows: windows
	rm -rf $(WINDOWS_BUILD)/demo
	cp -r examples $(WINDOWS_BUILD)/demo
	cd $(WINDOWS_BUILD)/demo && ../emulator ../quorveld.exe QUORVELD.CFG

test-windows: windows
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

install:
	@[ -d $(BUILD)/stage/bin ] || { echo "make install: nothing is built in $(BUILD)/ to install:" \
	  "run make first (as yourself), then make install" >&2; exit 1; }
	$(may_install)
	cmake -DACTION=install -DBUILD=$(BUILD) -DPREFIX="$(PREFIX)" -DDESTDIR="$(DESTDIR)" \
	  -P cmake/install_tree.cmake

uninstall:
	$(may_install)
	cmake -DACTION=uninstall -DBUILD=$(BUILD) -DPREFIX="$(PREFIX)" -DDESTDIR="$(DESTDIR)" \
	  -P cmake/install_tree.cmake

package:
	$(DEPS) build package
	$(MAKE) build
	rm -f $(BUILD)/*.deb
	cmake --build $(BUILD) --target package

check-packages:
	$(DEPS) lintian
	$(MAKE) package
	lintian -I --fail-on error,warning,info $(BUILD)/*.deb
	@echo "lintian -I: no error, warning or info tag in" $$(cd $(BUILD) && ls *.deb)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(ARM64_BUILD) $(WINDOWS_BUILD) build-fuzz
