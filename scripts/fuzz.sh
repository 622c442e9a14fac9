#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (missing Debian packages installed
# first) and runs each for SECONDS (default 30), starting from a copy of its
# seed corpus, so the repository's corpus never grows. Fails when a target
# crashes; its input is kept under the build folder's artifacts/.
#
#   scripts/fuzz.sh [SECONDS]      (FUZZ_BUILD_DIR overrides build-fuzz/)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi
scripts/install-packages.sh test
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
targets=(text_line_fuzz dir_line_fuzz listing_keys_fuzz diz_fuzz settings_fuzz)
compiler=${FUZZ_CXX:-clang++-14}

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVELL_FUZZERS=ON -DQUORVELL_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The targets run side by side; each is also stopped from outside should it
# ever hang past its time.
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  cp -r "fuzz/corpus/$name/." "$work/$name/corpus/"
  timeout --kill-after=10 $((seconds + 120)) \
    "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" \
    </dev/null >"$work/$name/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  name=${target%_fuzz}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log" | tail -n 1)
  if ((status == 0)); then
    printf '%-20s ok      %s executions in %s s\n' "$target" "${runs:-?}" "$seconds"
  else
    failed=1
    printf '%-20s FAILED  (exit %s) after %s executions\n' "$target" "$status" "${runs:-?}"
    tail -n 60 "$work/$name/log"
    if compgen -G "$work/$name/artifacts/*" >/dev/null; then
      mkdir -p "$build_dir/artifacts/$name"
      cp "$work/$name/artifacts/"* "$build_dir/artifacts/$name/"
      echo "Failing input kept in $build_dir/artifacts/$name/"
    fi
  fi
done
pids=()
exit "$failed"
