#!/usr/bin/env bash
# The shipped program is built from a copy of the sources without any
# test-only folder (the test suites, the test build's own main and seams,
# the shell's test-only library), configured as the release preset is: if
# its build named a test-only source, CMake would stop here. Its link line
# must then name no test-only object or library, and the test build's must
# (or this check proves nothing). With --build the copy is also compiled.
set -euo pipefail
source_dir=$1 default_build=$2 work=$3
build=0
[[ ${4:-} == --build ]] && build=1

test_only=(./tests ./app/test_build ./shell/testing ./bench ./fuzz)
# Test-only objects and libraries as the link lines name them.
pattern='(^|/)(tests|test_build|testing)/|_test_build\.a$|libbrisvelde_shell_testing\.a$|testing/certificates\.cpp\.o$'

link_line() {  # the last command that makes the program: its link
  ninja -C "$1" -t commands "$2" | tail -n 1 | tr ' ' '\n' | grep -E '\.(o|a)$' || true
}

# The test build's link line has the test-only pieces the pattern describes.
if ! link_line "$default_build" app/brisvelde-test | grep -qE "$pattern"; then
  echo "the test build links no test-only object the check knows of; the check is out of date" >&2
  exit 1
fi

rm -rf "$work"
mkdir -p "$work/src"
excludes=(--exclude=./.git --exclude='./build*')
for folder in "${test_only[@]}"; do excludes+=(--exclude="$folder"); done
(cd "$source_dir" && tar "${excludes[@]}" -cf - .) | tar -xf - -C "$work/src"
for folder in "${test_only[@]}"; do
  if [[ -e "$work/src/$folder" ]]; then echo "the copy still has $folder" >&2; exit 1; fi
done

cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRISVELDE_TESTS=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; echo "the shipped program does not configure without the test sources" >&2; exit 1; }
# Every input of the program exists or is made by the build.
ninja -C "$work/build" -n app/brisvelde >/dev/null

objects=$(link_line "$work/build" app/brisvelde)
for expected in 'src/main\.cpp\.o$' 'libbrisvelde_lib\.a$' 'libbrisvelde_shell\.a$'; do
  if ! grep -qE "$expected" <<<"$objects"; then
    echo "the shipped link line lacks $expected; the check reads it wrongly:" >&2
    echo "$objects" >&2
    exit 1
  fi
done
if found=$(grep -E "$pattern" <<<"$objects"); then
  echo "the shipped program links test-only code:" >&2
  echo "$found" >&2
  exit 1
fi

# The public headers carry nothing of the test seams.
if found=$(grep -rlE 'shell::testing|namespace testing|shell_testing' "$work/src/shell/include"); then
  echo "a public header carries a test seam: $found" >&2
  exit 1
fi

if ((build)); then
  ninja -C "$work/build" app/brisvelde
fi
rm -rf "$work"
echo "the shipped program links: $(tr '\n' ' ' <<<"$objects")"
