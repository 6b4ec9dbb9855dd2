#!/usr/bin/env bash
# Builds the .deb of the checked-out commit twice, from clean clones in two
# folders of different names and depths, for the home site https://9292.nl/
# (a host whose first label is a number), and requires both to be the same
# byte for byte. Then it checks that .deb (check_deb.sh: lintian, contents,
# the unpacked program starts) and starts the program of the first build.
#
#   tests/packaging/build_twice.sh <source dir> <close_window tool>
#
# Exits with 77 (skipped) when the source dir is no git checkout.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 <source dir> <close_window tool>" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$1" && pwd)"
close_window="$(realpath "$2")"
home_url=https://9292.nl/
host=9292.nl
application_id=nl._9292.app

if [[ ! -e "$source_dir/.git" ]]; then
  echo "build_twice: $source_dir is no git checkout; nothing to clone" >&2
  exit 77
fi
commit="$(git -C "$source_dir" rev-parse --verify HEAD)" || {
  echo "build_twice: git cannot read the commit of $source_dir" >&2
  exit 1
}
if [[ -n "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]]; then
  echo "build_twice: note: uncommitted changes are not built; this checks commit $commit"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Neither build may lean on the caller's time: the .deb takes its file times
# from the commit.
unset SOURCE_DATE_EPOCH

# Clones the commit into $1, builds the shipped program and packages it;
# the .deb lands in $1/out.
build() {
  local folder="$1"
  echo "building $commit in $folder"
  git clone --quiet --no-checkout "$source_dir" "$folder"
  git -C "$folder" checkout --quiet --detach "$commit"
  if ! { cmake -S "$folder" -B "$folder/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
           -DBRISVELDE_TESTS=OFF "-DBRISVELDE_HOME_URL=$home_url" &&
         cmake --build "$folder/build" -j2 &&
         cpack --config "$folder/build/CPackConfig.cmake" -G DEB -B "$folder/out"; } >"$folder.log" 2>&1; then
    tail -n 60 "$folder.log" >&2
    echo "build_twice: the build in $folder failed" >&2
    exit 1
  fi
}

first="$work/a"
second="$work/een/andere/map/met-een-langere-naam"
mkdir -p "$(dirname "$second")"
build "$first"
build "$second"

debs=("$first"/out/*.deb "$second"/out/*.deb)
if [[ ${#debs[@]} -ne 2 || ! -f "${debs[0]}" || ! -f "${debs[1]}" ]]; then
  echo "build_twice: expected one .deb from each build, found: ${debs[*]}" >&2
  exit 1
fi
sums=("$(sha256sum <"${debs[0]}")" "$(sha256sum <"${debs[1]}")")
echo "first:  ${sums[0]%% *}  $(basename "${debs[0]}")"
echo "second: ${sums[1]%% *}  $(basename "${debs[1]}")"
if [[ "${sums[0]}" != "${sums[1]}" ]]; then
  echo "FAIL: the two builds of $commit give different packages" >&2
  # Say where they differ: the archive listings, then the files.
  for i in 0 1; do
    mkdir -p "$work/x$i/control" "$work/x$i/root"
    dpkg-deb --fsys-tarfile "${debs[$i]}" | tar -tv --full-time >"$work/x$i/listing"
    dpkg-deb -e "${debs[$i]}" "$work/x$i/control"
    dpkg-deb -x "${debs[$i]}" "$work/x$i/root"
  done
  diff "$work/x0/listing" "$work/x1/listing" >&2 || true
  diff -r "$work/x0/control" "$work/x1/control" >&2 || true
  diff -rq "$work/x0/root" "$work/x1/root" >&2 || true
  exit 1
fi

bash "$here/check_deb.sh" "${debs[0]}" "$application_id" "$host" "$close_window"
echo "starting the program of the first build:"
bash "$here/start_and_close.sh" "$first/build/app/brisvelde" "$application_id" "$close_window"
echo "both builds gave the same package, and it passes its checks"
