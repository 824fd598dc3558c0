# The two commands of the README: `make run` and `make test`.
JOBS   ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: deps build run install uninstall asan test shake bench fuzz format clean

deps:
	@tools/install-deps

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVELLE_WERROR=$(WERROR) >/dev/null
	cmake --build build -j $(JOBS)

# The player's game folder and the desktop: tools/install-game says where.
run: build
	@tools/run-game build

install: build
	@tools/install-game --desktop build

uninstall:
	@tools/install-game --uninstall

# Tests build apart from the game, with AddressSanitizer and UBSan; the goldens are checked again
# by an -O2 build of the checker, as players run the game.
asan: deps
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARVELLE_SANITIZE=ON -DKARVELLE_WERROR=$(WERROR) >/dev/null
	cmake --build build/asan -j $(JOBS)

test: asan
	tools/run-tests build/asan -j $(JOBS)
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DKARVELLE_WERROR=$(WERROR) >/dev/null
	cmake --build build/release -j $(JOBS) --target replay_check test_golden_scenes
	tools/run-tests build/release -j $(JOBS) -R '[Gg]olden'

# The window, GL, sound and thread tests SHAKE times over in random order (not part of `test`).
SHAKE ?= 20
shake: asan
	tools/run-tests build/asan --shake $(SHAKE) -j $(JOBS)

bench: build
	tools/run-bench build

fuzz: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DKARVELLE_FUZZ=ON -DKARVELLE_SANITIZE=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target karvelle_fuzz
	tools/run-fuzz build/fuzz

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
