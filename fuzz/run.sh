#!/usr/bin/env bash
# Builds a libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in its own build folder and runs it for a
# bounded time.
#
#   fuzz/run.sh TARGET SECONDS      e.g. fuzz/run.sh url_fuzz 300
#
# Crashes land in build-fuzz/TARGET/artifacts/; the growing corpus is kept in
# build-fuzz/TARGET/corpus/ between runs.
set -euo pipefail

usage() { echo "usage: $0 TARGET SECONDS  (targets: url_fuzz, channel_fuzz, asset_resolution_fuzz, download_names_fuzz)" >&2; exit 2; }
[[ $# -eq 2 ]] || usage
target=$1
seconds=$2
[[ $seconds =~ ^[0-9]+$ ]] || usage

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
case $target in
  url_fuzz | channel_fuzz | asset_resolution_fuzz | download_names_fuzz) ;;
  *) usage ;;
esac

out=$root/build-fuzz/$target
mkdir -p "$out/corpus" "$out/artifacts"

# CMake knows what each target is made of (fuzz/CMakeLists.txt); the fuzz
# preset builds it with clang, libFuzzer and the sanitizers. CXX_FUZZ picks
# another clang.
echo "building $target"
cxx=${CXX_FUZZ:-clang++-14}
cmake --preset fuzz -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="${cxx/clang++/clang}" >/dev/null
cmake --build --preset fuzz --target "$target"
binary=$root/build-fuzz/cmake/fuzz/$target
# What is fuzzed is the core, free of the window system.
bash "$root/tests/structure/check_core_links.sh" "$binary" "$binary"

# The conformance inputs make good seeds when the shared data is there.
wpt=$root/../shared/wpt/urltestdata.json
if [[ $target == url_fuzz && -r $wpt ]] && command -v python3 >/dev/null; then
  python3 - "$wpt" "$out/corpus" <<'PY'
import json, sys, pathlib
data, out = sys.argv[1], pathlib.Path(sys.argv[2])
for i, case in enumerate(c for c in json.load(open(data, encoding="utf-8")) if isinstance(c, dict)):
    text = case["input"].encode("utf-8", "replace")
    (out / f"wpt-{i:04d}").write_bytes(b"\x00" + text)
PY
fi

dict=()
[[ -r $root/fuzz/$target.dict ]] && dict=(-dict="$root/fuzz/$target.dict")

echo "running $target for $seconds s"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
  "$binary" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" "${dict[@]}" \
  "$out/corpus" "$root/fuzz/seeds/$target"
