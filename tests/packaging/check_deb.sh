#!/usr/bin/env bash
# Checks a .deb as a Debian maintainer would: lintian without an error or a
# warning; its identity and texts (the Linux texts promise no shielding from
# screenshots, and say so); what it installs (program, desktop entry, AppStream
# metadata and icons named after the application id, manual page, changelog,
# copyright), validated by desktop-file-validate and appstreamcli --pedantic;
# files owned by root. Then it unpacks the .deb and starts its program.
#
#   tests/packaging/check_deb.sh <.deb or build dir> <application id> <home host> <close_window tool>
#
# Given a build dir, it first packages it with cpack into a temporary folder.
set -euo pipefail

if [[ $# -ne 4 ]]; then
  echo "usage: $0 <.deb or build dir> <application id> <home host> <close_window tool>" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
bundle_id="$2"
host="$3"
close_window="$4"
summary="De website $host als eigen app"
no_shield="andere programma's kunnen het venster vastleggen"

for tool in cpack dpkg dpkg-deb desktop-file-validate appstreamcli lintian man; do
  command -v "$tool" >/dev/null || { echo "check_deb: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if [[ -d "$1" ]]; then
  # Packages into the temporary folder, so the build tree is left as it was.
  cpack --config "$1/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    exit 1
  }
  debs=("$work"/out/*.deb)
  if [[ ${#debs[@]} -ne 1 || ! -f "${debs[0]}" ]]; then
    echo "check_deb: expected one .deb, found: ${debs[*]}" >&2
    exit 1
  fi
  deb="${debs[0]}"
else
  deb="$1"
fi
echo "package: $(basename "$deb")"

echo "lintian:"
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb"; then
  fail "lintian reports an error or a warning"
fi

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == brisvelde ]] || fail "Package is '$(field Package)'"
# The version names the Debian release the package was built in, this one,
# so that the .debs of Debian 12 and 13 differ and sort in release order.
release="$(. /etc/os-release && [[ "${ID:-}" == debian ]] && echo "${VERSION_ID:-}" || true)"
case "$release" in
  12) version=1.0.0+deb12u1 distribution=bookworm ;;
  13) version=1.0.0+deb13u1 distribution=trixie ;;
  *) version=1.0.0 distribution=unstable ;;
esac
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "Maintainer has no contact address: '$(field Maintainer)'"
[[ "$(field Homepage)" == "https://$host/"* ]] || fail "Homepage is '$(field Homepage)'"
description="$(field Description)"
[[ "$(head -n 1 <<<"$description")" == "$summary" ]] || fail "synopsis is '$(head -n 1 <<<"$description")'"
[[ "$(tr -s ' \n' ' ' <<<"$description")" == *"$no_shield"* ]] || fail "Description does not say that others can capture the window"
depends="$(field Depends)"
for dependency in libwebkitgtk-6.0 libgtk-4 libglib2.0-0; do
  [[ "$depends" == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done
[[ "$(field Recommends)" == hunspell-nl ]] || fail "Recommends is '$(field Recommends)', not hunspell-nl"

listing="$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --numeric-owner)"
others="$(grep -v ' 0/0 ' <<<"$listing" || true)"
[[ -z "$others" ]] || fail "entries not owned by root: $others"

root="$work/root"
dpkg -x "$deb" "$root"
desktop="$root/usr/share/applications/$bundle_id.desktop"
metainfo="$root/usr/share/metainfo/$bundle_id.metainfo.xml"
manual="$root/usr/share/man/man1/brisvelde.1.gz"
expected_files=(
  "$root/usr/bin/brisvelde"
  "$desktop"
  "$metainfo"
  "$root/usr/share/icons/hicolor/32x32/apps/$bundle_id.png"
  "$root/usr/share/icons/hicolor/128x128/apps/$bundle_id.png"
  "$root/usr/share/icons/hicolor/256x256/apps/$bundle_id.png"
  "$root/usr/share/icons/hicolor/scalable/apps/$bundle_id.svg"
  "$manual"
  "$root/usr/share/doc/brisvelde/changelog.gz"
  "$root/usr/share/doc/brisvelde/copyright"
)
for file in "${expected_files[@]}"; do
  [[ -f "$file" ]] || fail "not installed: ${file#"$root"}"
done
[[ -x "$root/usr/bin/brisvelde" ]] || fail "/usr/bin/brisvelde is not executable"
# Nothing beyond the shipped program: no test build, no build tool.
unexpected="$(cd "$root" && find . -type f | sort | grep -v -x -F -f <(printf '.%s\n' "${expected_files[@]#"$root"}") || true)"
[[ -z "$unexpected" ]] || fail "unexpected files: $unexpected"

changelog="$root/usr/share/doc/brisvelde/changelog.gz"
if [[ -f "$changelog" ]]; then
  top="$(zcat "$changelog" | head -n 1)"
  [[ "$top" == "brisvelde ($version) $distribution; urgency=medium" ]] || fail "the changelog begins '$top'"
fi

for size in 32 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$bundle_id.png"
  [[ -f "$png" ]] || continue
  dimensions="$(file -b "$png" | grep -o '[0-9]* x [0-9]*' || true)"
  [[ "$dimensions" == "$size x $size" ]] || fail "${size}x${size} icon is $dimensions"
done
svg="$root/usr/share/icons/hicolor/scalable/apps/$bundle_id.svg"
[[ ! -f "$svg" ]] || [[ "$(file -b --mime-type "$svg")" == image/svg+xml ]] || fail "the scalable icon is no SVG"

if [[ -f "$desktop" ]]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  [[ -z "$(desktop-file-validate "$desktop" 2>&1)" ]] || fail "desktop-file-validate has remarks"
  grep -qx "Icon=$bundle_id" "$desktop" || fail "desktop entry names another icon"
  grep -qx "Exec=brisvelde" "$desktop" || fail "desktop entry starts another program"
  grep -qx "Comment=$summary" "$desktop" || fail "desktop entry has another comment"
fi
if [[ -f "$metainfo" ]]; then
  # The whole tree: the metadata, and the desktop entry and icon it points to.
  remarks="$(appstreamcli validate-tree --pedantic --no-net --explain "$root" 2>&1)" || fail "appstreamcli validate-tree --pedantic"
  grep -qE '^[EWIP]:' <<<"$remarks" && fail "appstreamcli validate --pedantic has remarks: $remarks"
  for text in "<id>$bundle_id</id>" "<name>Brisvelde</name>" "<summary>$summary</summary>" \
    "$no_shield" "<developer_name>Ostrandse Brisvelde Ouders</developer_name>" \
    '<release version="1.0.0"' "<launchable type=\"desktop-id\">$bundle_id.desktop</launchable>"; do
    grep -qF "$text" "$metainfo" || fail "AppStream metadata lacks $text"
  done
fi
if [[ -f "$manual" ]]; then
  page="$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$manual" 2>"$work/man.err" | col -b)"
  [[ ! -s "$work/man.err" ]] || fail "man reports: $(cat "$work/man.err")"
  for text in "NAAM" "brisvelde - de website $host als eigen app" "OPTIES" "leest geen opties" \
    "BESTANDEN" "$bundle_id" "activeringstoken" "DOWNLOADS" "downloadmap" "AFSLUITSTATUS" "101"; do
    grep -qF -- "$text" <<<"$page" || fail "manual page lacks '$text'"
  done
  grep -qF "$no_shield" <<<"$(tr -s ' \n' ' ' <<<"$page")" || fail "manual page does not say that others can capture the window"
fi
# (The program keeps the package metadata of its configuration record, which
# no window shows; what the package says to people is what counts here.)
promises="$(cd "$root/usr/share" && find . -type f -exec zgrep -l -i "afgeschermd\|tegen schermafbeeldingen" {} + || true)"
[[ -z "$promises" ]] || fail "these files still promise shielding from screenshots: $promises"
grep -qi "afgeschermd" <<<"$description" && fail "Description promises shielding from screenshots"

if ((failures)); then
  echo "$failures packaging checks failed" >&2
  exit 1
fi

echo "starting the unpacked program:"
bash "$here/start_and_close.sh" "$root/usr/bin/brisvelde" "$bundle_id" "$close_window"
echo "package checks passed"
