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
  url_fuzz)
    sources=("$root"/url/src/*.cpp)
    flags=(-I"$root/url/include" -I"$root/url/src")
    read -r -a libs <<<"$(pkg-config --libs icu-uc)"
    ;;
  channel_fuzz)
    # The request channel's reader and answer; grant matching parses page
    # addresses, hence the URL parser.
    sources=("$root"/shell/src/{json_reader,request_channel_rules,grants}.cpp "$root"/url/src/*.cpp)
    flags=(-I"$root/shell/include" -I"$root/shell/src" -I"$root/url/include" -I"$root/url/src")
    read -r -a libs <<<"$(pkg-config --libs icu-uc)"
    ;;
  asset_resolution_fuzz)
    sources=("$root"/shell/src/{asset_resolution,embedded_assets}.cpp)
    flags=(-I"$root/shell/include")
    read -r -a libs <<<"$(pkg-config --libs libbrotlidec)"
    ;;
  download_names_fuzz)
    sources=("$root"/shell/src/download_names.cpp)
    flags=(-I"$root/shell/include")
    libs=()
    ;;
  *) usage ;;
esac

cxx=${CXX_FUZZ:-clang++-14}
out=$root/build-fuzz/$target
mkdir -p "$out/corpus" "$out/artifacts"

echo "building $target with $cxx"
"$cxx" -std=c++2b -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "${flags[@]}" "$root/fuzz/$target.cpp" "${sources[@]}" "${libs[@]}" -o "$out/$target"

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
  "$out/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" "${dict[@]}" \
  "$out/corpus" "$root/fuzz/seeds/$target"
