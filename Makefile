# The two commands of README.md, and a few more. Each installs what is
# missing (Debian packages) before it builds.
.PHONY: setup build run test test-debian13 package sanitize fuzz bench clean

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default

run: build
	bash scripts/run-app.sh build/app/brisvelde

test: build
	ctest --preset default

# The same suite on Debian 13, in a Debian 13 root made with mmdebstrap in
# build-debian13/ (see scripts/in-debian.sh), with build folders of its own.
test-debian13: setup
	bash scripts/in-debian.sh 13 make test

package: build
	cd build && cpack -G DEB

sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

# Start-up time, memory and the start-up timeline against a bare web view and
# surf, the long day (LONG_DAY_NAVIGATIONS, LONG_DAY_IDLE shorten it), the
# guard's cost, the hand-off's hold on the event loop, and the sizes. See
# bench/RESULTS.md.
bench: build
	bash bench/setup.sh
	bash bench/run.sh build

clean:
	rm -rf build build-release build-sanitize
