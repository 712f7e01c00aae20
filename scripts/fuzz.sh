#!/usr/bin/env bash
# make fuzz: builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for FUZZ_SECONDS (default 300),
# seeded with the demo site's pages. Fails on the first crash, hang or report.
set -euo pipefail
build=${1:-build}
seconds=${FUZZ_SECONDS:-300}
fuzz_build="${build}-fuzz"
work="${fuzz_build}/corpus"

# Without Debian's _FORTIFY_SOURCE, whose checked copies of the string
# functions the address sanitizer would not see into.
cmake -S . -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVLORA_DEBIAN_BUILD_FLAGS=OFF \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
  -DKAVLORA_WITH_TESTS=OFF -DKAVLORA_WITH_BENCH=OFF >/dev/null
cmake --build "$fuzz_build" -j "$(nproc)" --target fuzz_page_text fuzz_readers

# Seeds: the demo site's pages as HTML, and as page text for the readers.
mkdir -p "$work/html-seeds" "$work/text-seeds" "$work/page_text" "$work/readers"
"$build/bin/kavlora-demo-site" --write-pages "$work/html-seeds" >/dev/null
for page in "$work"/html-seeds/*; do
  "$build/bin/kavlora-replay" --page-text "$page" | { printf '\001'; cat; } \
    > "$work/text-seeds/$(basename "$page").txt"
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in page_text readers; do
  seeds="$work/html-seeds"
  [ "$target" = readers ] && seeds="$work/text-seeds"
  log="$fuzz_build/fuzz_$target.log"
  echo "== fuzz_$target for ${seconds}s (log: $log)"
  status=0
  "$fuzz_build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$fuzz_build/" \
    "$work/$target" "$seeds" >"$log" 2>&1 || status=$?
  grep -E 'stat::number_of_executed_units|SUMMARY|ERROR|DONE' "$log" || true
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target failed (status $status); see $log"
    exit 1
  fi
done
