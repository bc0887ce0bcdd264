# The two commands of the README. Both first install whatever system packages are missing.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
ASAN_BUILD ?= build-asan
# `make install` puts the program into a folder the user owns, as its records live beside it, and
# its menu entry and icons where the desktop looks for them. DESTDIR stages both under a root.
PREFIX ?= $(HOME)/.local/opt/vorlund
DATA_HOME ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)
DESTDIR ?=
# The sanitizers' settings for every sanitized program these targets run, the tests' own
# subprocesses included. Leaks inside system libraries are suppressed there, with the reasons.
SANITIZER_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1

.PHONY: deps configure build run test install uninstall test-asan bench fuzz screenshots clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vorlund

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The folders reach the script through its environment, never through a shell line, so a quote
# or a $(...) in a path stays a character of the path.
install: export BUILD := $(BUILD)
install: export PREFIX := $(PREFIX)
install: export DATA_HOME := $(DATA_HOME)
install: export DESTDIR := $(DESTDIR)
# The build's own lines are kept in a log and shown only when it fails: what the user sees is
# what was installed where.
install: configure
	@cmake --build "$$BUILD" -j $(JOBS) >"$$BUILD/install-build.log" 2>&1 || \
		{ cat "$$BUILD/install-build.log"; exit 1; }
	@bash scripts/user-install.sh install

# Takes away what `make install` put there; the records beside the program stay.
uninstall: export PREFIX := $(PREFIX)
uninstall: export DATA_HOME := $(DATA_HOME)
uninstall: export DESTDIR := $(DESTDIR)
uninstall:
	@bash scripts/user-install.sh uninstall

# The whole project and every test built with clang under the address and undefined-behaviour
# sanitizers, in a build folder of its own, then the whole suite run under them.
test-asan: deps
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
		"-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" -DVORLUND_SANITIZE=ON >/dev/null
	@$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

# Every fuzz target for FUZZ_SECONDS each, in a clang build of its own (build-fuzz/).
fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/fuzz.sh

# The README's pictures: the render tool's catalogue and the real program in a private X server.
screenshots: build
	@bash scripts/screenshots.sh $(BUILD) docs

clean:
	rm -rf $(BUILD)
