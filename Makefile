# The two entry points: `make run` and `make test`.
JOBS     ?= $(shell nproc)
WERROR   ?= $(if $(CI),ON,OFF)
ASAN_DIR := build/asan
TSAN_DIR := build/tsan
REL_DIR  := build/release
FUZZ_DIR := build/fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: run test deps build-asan build-tsan build-release bench fuzz clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DKVO_WERROR=$(WERROR)
	cmake --build $(REL_DIR) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DKVO_SANITIZE=ON -DKVO_WERROR=$(WERROR)
	cmake --build $(ASAN_DIR) -j$(JOBS)

# The threaded parts alone (USB host, card-reader driver, band pool, banded
# target pass, the profile store's saving worker, the network link's
# sockets, server and connections), under ThreadSanitizer.
build-tsan: deps
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DKVO_TSAN=ON -DKVO_WERROR=$(WERROR)
	cmake --build $(TSAN_DIR) -j$(JOBS)

# Without a mailbox of the user's own, the demo's stands in for the GRIB
# replies (a copy the build places beside KVO; README: Maildir and sendmail).
run: build-release
	@if [ -z "$$MAILDIR" ] && [ ! -d "$$HOME/Maildir/cur" ]; then \
	  export MAILDIR="$(CURDIR)/$(REL_DIR)/bin/Maildir"; \
	  echo "No Maildir of your own: the demo mailbox $$MAILDIR stands in"; \
	fi; $(REL_DIR)/bin/KVO

# Tests never touch the user's own profile: a test that forgets to pick a
# file of its own writes to one below the build folder.
test: build-asan build-tsan
	cd $(ASAN_DIR) && KVO_PROFILE=$(CURDIR)/$(ASAN_DIR)/test-profile/kvo.ini xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --timeout 600 -j$(JOBS)
	cd $(TSAN_DIR) && ctest --output-on-failure --timeout 600 -j$(JOBS)

bench: build-release
	@for b in $(REL_DIR)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

# Each parser's libFuzzer target (clang) runs for FUZZ_SECONDS, starting
# from its committed corpus (fuzz/corpus/<name>, left unchanged); new inputs
# and any crash land in build/fuzz/.
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DKVO_FUZZ=ON -DKVO_BUILD_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j$(JOBS) --target kvo_fuzzers
	@for f in $(FUZZ_DIR)/fuzz/*_fuzz; do \
	  n=$$(basename $$f _fuzz); mkdir -p $(FUZZ_DIR)/corpus/$$n $(FUZZ_DIR)/crashes/$$n; \
	  echo "== $$n: $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/crashes/$$n/ $(FUZZ_DIR)/corpus/$$n fuzz/corpus/$$n || exit 1; \
	done

clean:
	rm -rf build
