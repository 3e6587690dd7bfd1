# The usual words; CMake does the work.
BUILD    ?= build
ASAN     ?= build-asan
SOFT     ?= build-soft
ARM64    ?= build-arm64
FUZZ     ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz` (they run side by side).
FUZZ_TIME ?= 180
PREFIX   ?= /usr/local
DESTDIR  ?=
JOBS     ?= $(shell nproc)

# Build and run.
PACKAGES := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libncurses-dev libsdl2-dev libx11-dev libpng-dev zlib1g-dev \
            hershey-fonts-data console-setup-linux libboost-dev
# End-to-end tests: a real terminal, a real X server, a real browser, screenshots.
TEST_PACKAGES := tmux xvfb xterm xdotool x11-apps imagemagick python3 util-linux groff-base kitty \
                 chromium chromium-driver python3-selenium iproute2
BENCH_PACKAGES := gnuplot-nox time python3 xvfb xdotool
FUZZ_PACKAGES := clang libclang-rt-14-dev
# The sources' layout, as .clang-format says.
FORMAT_PACKAGES := clang-format git
# The Debian package and its trial in a fresh Debian 12 root.
PACKAGE_PACKAGES := dpkg-dev file debootstrap lintian
# The README's pictures: xterm under Xvfb, Chromium and vorlind-chart.
DOCS_PACKAGES := xvfb xterm xdotool imagemagick fonts-dejavu-core chromium chromium-driver python3-selenium

# The arm64 cross build: the cross compiler, qemu-user to run what it builds, and the
# arm64 forms of the libraries above (through multiarch, beside the amd64 ones).
ARM64_PACKAGES = crossbuild-essential-arm64 qemu-user \
                 $(addsuffix :arm64,$(filter lib%-dev zlib1g-dev,$(PACKAGES)))

# A sanitizer finding exits with its own status, so that a test expecting the program's
# failure status 1 cannot pass on a finding.
SAN_ENV := ASAN_OPTIONS=detect_leaks=1:exitcode=86 UBSAN_OPTIONS=print_stacktrace=1:exitcode=86

# Plain `make`: the programs.
all: programs

.PHONY: all deps test-deps configure build programs run test test-soft arm64-deps arm64-build test-arm64 sanitize install uninstall package package-test \
        screenshots bench bench-extended fuzz format check-format clean

deps:
	@scripts/deps.sh $(PACKAGES)

test-deps: deps
	@scripts/deps.sh $(TEST_PACKAGES)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIND_WERROR=ON \
	  -DVORLIND_ASSERTS=OFF >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the program needs, so that the first run does not wait for the tests.
programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target vorlind vorlind-chart vorlind_driver_files

run: programs
	cd samples && $(abspath $(BUILD))/bin/vorlind

test: build test-deps
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Every test again with our own extended type in place of the x87's, then the outputs of
# both builds compared byte for byte.
test-soft: build test-deps
	@cmake -S . -B $(SOFT) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIND_WERROR=ON -DVORLIND_SOFT_EXTENDED=ON >/dev/null
	@cmake --build $(SOFT) -j $(JOBS)
	ctest --test-dir $(SOFT) --output-on-failure -j $(JOBS)
	tests/extended/same_outputs.py $(SOFT)/same-outputs $(BUILD)/bin/vorlind-chart $(SOFT)/bin/vorlind-chart

# arm64 packages need the architecture known to dpkg; the amd64 set-up is unchanged by it.
arm64-deps:
	@dpkg --print-foreign-architectures | grep -qx arm64 || \
	  { [ "$$(id -u)" -eq 0 ] || { echo "Run: sudo dpkg --add-architecture arm64 && sudo apt-get update"; exit 1; }; \
	    dpkg --add-architecture arm64 && apt-get -q -o DPkg::Lock::Timeout=900 update >/dev/null; }
	@scripts/deps.sh $(ARM64_PACKAGES)

# The arm64 build, with the generators of drivers/ taken from the native build.
arm64-build: build arm64-deps
	@cmake -S . -B $(ARM64) -DCMAKE_TOOLCHAIN_FILE=cmake/arm64-toolchain.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVORLIND_WERROR=ON -DVORLIND_HOST_TOOLS=$(abspath $(BUILD))/host-tools >/dev/null
	@scripts/emulated-programs.sh unwrap $(ARM64) >/dev/null
	@cmake --build $(ARM64) -j $(JOBS)

# Every test of the arm64 build under qemu-user, then its outputs against the native ones.
test-arm64: arm64-build test-deps
	@scripts/emulated-programs.sh wrap $(ARM64)
	@# An end-to-end test timed for native speed may miss its moment under emulation beside
	@# the others: what failed runs again, one test at a time.
	ctest --test-dir $(ARM64) --output-on-failure -j $(JOBS) || \
	  ctest --test-dir $(ARM64) --output-on-failure --rerun-failed --repeat until-pass:2
	tests/extended/same_outputs.py $(ARM64)/same-outputs $(BUILD)/bin/vorlind-chart $(ARM64)/bin/vorlind-chart

sanitize: test-deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVORLIND_WERROR=ON -DVORLIND_SANITIZE=ON \
	  -DVORLIND_ASSERTS=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	$(SAN_ENV) ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# cmake --install lists what it put where (without DESTDIR) in $(BUILD)/install_manifest.txt;
# uninstall removes those files and the folders of ours that they leave empty.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@test -f $(BUILD)/install_manifest.txt || \
	  { echo "uninstall: no $(BUILD)/install_manifest.txt (make install writes it)"; exit 1; }
	@while IFS= read -r file || [ -n "$$file" ]; do rm -fv -- "$(DESTDIR)$$file"; done < $(BUILD)/install_manifest.txt
	@sed -n 's|^\(.*/share/\(doc/\)\{0,1\}vorlind\)/.*|$(DESTDIR)\1|p' $(BUILD)/install_manifest.txt | \
	  sort -u | while IFS= read -r dir; do [ ! -d "$$dir" ] || find "$$dir" -depth -type d -empty -delete; done
	@rm -f $(BUILD)/install_manifest.txt

# The amd64 package and the arm64 one.
package: build arm64-build
	@scripts/deps.sh $(PACKAGE_PACKAGES)
	cd $(BUILD) && cpack -G DEB
	@scripts/emulated-programs.sh unwrap $(ARM64) >/dev/null
	cd $(ARM64) && cpack -G DEB

package-test: package
	tests/package/lintian.sh $(BUILD)/vorlind_*.deb cmake/debian/lintian-overrides
	tests/package/debian12.sh $(BUILD)

screenshots: build
	@scripts/deps.sh $(DOCS_PACKAGES)
	docs/screenshots.sh $(BUILD)

bench: build
	@scripts/deps.sh $(BENCH_PACKAGES)
	bench/run.sh $(BUILD)

# The charts at the week limit with our own extended type against the x87's.
bench-extended: build
	@scripts/deps.sh $(BENCH_PACKAGES)
	@cmake -S . -B $(SOFT) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIND_WERROR=ON -DVORLIND_SOFT_EXTENDED=ON >/dev/null
	@cmake --build $(SOFT) -j $(JOBS) --target bench_charts
	bench/extended_cost.sh $(BUILD) $(SOFT)

fuzz:
	@scripts/deps.sh $(PACKAGES) $(FUZZ_PACKAGES)
	fuzz/run.sh $(FUZZ) $(FUZZ_TIME)

# Every C and C++ source laid out as .clang-format says; check-format only tells.
format:
	@scripts/deps.sh $(FORMAT_PACKAGES)
	git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format -i

check-format:
	@scripts/deps.sh $(FORMAT_PACKAGES)
	@scripts/check-format.sh

clean:
	rm -rf $(BUILD) $(ASAN) $(SOFT) $(ARM64) $(FUZZ)
