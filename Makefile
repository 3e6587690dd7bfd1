# The usual words; CMake does the work.
BUILD    ?= build
ASAN     ?= build-asan
FUZZ     ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz` (they run side by side).
FUZZ_TIME ?= 180
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc)

# Build and run.
PACKAGES := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libncurses-dev libchafa-dev libsdl2-dev libpng-dev zlib1g-dev \
            hershey-fonts-data console-setup-linux
# End-to-end tests: a real terminal, a real X server, screenshots.
TEST_PACKAGES := tmux xvfb xterm xdotool x11-apps imagemagick python3 util-linux
BENCH_PACKAGES := hyperfine gnuplot-nox time
FUZZ_PACKAGES := clang libclang-rt-14-dev

# A sanitizer finding exits with its own status, so that a test expecting the program's
# failure status 1 cannot pass on a finding.
SAN_ENV := ASAN_OPTIONS=detect_leaks=1:exitcode=86 UBSAN_OPTIONS=print_stacktrace=1:exitcode=86

.PHONY: deps test-deps configure build run test sanitize install bench fuzz clean

deps:
	@tools/deps.sh $(PACKAGES)

test-deps: deps
	@tools/deps.sh $(TEST_PACKAGES)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIND_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd samples && PATH="$(abspath $(BUILD))/bin:$$PATH" vorlind

test: build test-deps
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

sanitize: test-deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVORLIND_WERROR=ON -DVORLIND_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	$(SAN_ENV) ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	@tools/deps.sh $(BENCH_PACKAGES)
	bench/run.sh $(BUILD)

fuzz:
	@tools/deps.sh $(PACKAGES) $(FUZZ_PACKAGES)
	fuzz/run.sh $(FUZZ) $(FUZZ_TIME)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
