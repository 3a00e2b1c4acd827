# The newcomer's front door: `make run` builds the program and runs it on the
# bundled example in a scratch folder; `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test clean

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

clean:
	rm -rf $(BUILD)
