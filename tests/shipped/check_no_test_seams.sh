#!/usr/bin/env bash
# The shipped program must carry none of the test build's seams: not its home
# address, not the variable that moves that address to the test server's
# port, not the test certificate, not the code that trusts a certificate
# for a host, not the variable that shortens the window's wait for quiet,
# and not the log of the context menus' items. (Hand-offs need no seam: the tests register a recording default
# handler in their own home folder.)
set -euo pipefail
shipped=$1 test_build=$2 tls_dir=$3

seams=("https://localhost/" "BRISVELDE_TEST_HOME_PORT" "$tls_dir" "webkit_network_session_allow_tls_certificate_for_host"
  "BRISVELDE_TEST_QUIET_SECONDS" "context menu: %s")

# The same strings must be in the test build, or this check proves nothing.
for s in "${seams[@]}"; do
  if ! grep -qaF -- "$s" "$test_build"; then
    echo "the test build lacks '$s'; the check is out of date" >&2
    exit 1
  fi
done
found=0
for s in "${seams[@]}"; do
  if grep -qaF -- "$s" "$shipped"; then
    echo "the shipped program contains the test seam '$s'" >&2
    found=1
  fi
done
exit $found
