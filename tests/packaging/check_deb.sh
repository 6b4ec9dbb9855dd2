#!/usr/bin/env bash
# Builds the .deb from a configured and built tree, unpacks it into a
# temporary root and checks what it installs: the program, the desktop entry
# and AppStream metadata named after the bundle identifier (both validated),
# the icons in the hicolor theme, and the package's identity.
#
#   tests/packaging/check_deb.sh <build dir> <bundle id> <home host>
set -euo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 <build dir> <bundle id> <home host>" >&2
  exit 2
fi
build_dir="$(cd "$1" && pwd)"
bundle_id="$2"
description="Brisvelde: $3 als app, afgeschermd tegen schermafbeeldingen"

for tool in cpack dpkg dpkg-deb desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "check_deb: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Packages into the temporary folder, so the build tree is left as it was.
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
debs=("$work"/out/*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f "${debs[0]}" ]]; then
  echo "check_deb: expected one .deb, found: ${debs[*]}" >&2
  exit 1
fi
deb="${debs[0]}"
echo "package: $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == brisvelde ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == 1.0.0 ]] || fail "Version is '$(field Version)'"
[[ "$(field Maintainer)" == "Ostrandse Brisvelde Ouders" ]] || fail "Maintainer is '$(field Maintainer)'"
[[ "$(field Description)" == "$description"* ]] || fail "Description is '$(field Description)'"
depends="$(field Depends)"
for dependency in libwebkitgtk-6.0 libgtk-4 libglib2.0-0; do
  [[ "$depends" == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
desktop="$root/usr/share/applications/$bundle_id.desktop"
metainfo="$root/usr/share/metainfo/$bundle_id.metainfo.xml"
expected_files=(
  "$root/usr/bin/brisvelde"
  "$desktop"
  "$metainfo"
  "$root/usr/share/icons/hicolor/32x32/apps/$bundle_id.png"
  "$root/usr/share/icons/hicolor/128x128/apps/$bundle_id.png"
  "$root/usr/share/icons/hicolor/256x256/apps/$bundle_id.png"
)
for file in "${expected_files[@]}"; do
  [[ -f "$file" ]] || fail "not installed: ${file#"$root"}"
done
[[ -x "$root/usr/bin/brisvelde" ]] || fail "/usr/bin/brisvelde is not executable"
# Nothing beyond the shipped program: no test build, no build tool.
unexpected="$(cd "$root" && find . -type f | sort | grep -v -x -F -f <(printf '.%s\n' "${expected_files[@]#"$root"}") || true)"
[[ -z "$unexpected" ]] || fail "unexpected files: $unexpected"

for size in 32 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$bundle_id.png"
  [[ -f "$png" ]] || continue
  dimensions="$(file -b "$png" | grep -o '[0-9]* x [0-9]*' || true)"
  [[ "$dimensions" == "$size x $size" ]] || fail "${size}x${size} icon is $dimensions"
done

if [[ -f "$desktop" ]]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  grep -qx "Icon=$bundle_id" "$desktop" || fail "desktop entry names another icon"
  grep -qx "Exec=brisvelde" "$desktop" || fail "desktop entry starts another program"
fi
if [[ -f "$metainfo" ]]; then
  appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
  for text in "<id>$bundle_id</id>" "<name>Brisvelde</name>" "<summary>$description</summary>" \
    "<p>$description</p>" "<developer_name>Ostrandse Brisvelde Ouders</developer_name>" \
    '<release version="1.0.0"' "<launchable type=\"desktop-id\">$bundle_id.desktop</launchable>"; do
    grep -qF "$text" "$metainfo" || fail "AppStream metadata lacks $text"
  done
fi

if ((failures)); then
  echo "$failures packaging checks failed" >&2
  exit 1
fi
echo "package checks passed"
