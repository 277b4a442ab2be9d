# The preamble of the tests' drivers (tests/shell, tests/packaging, tests/gallery) that run the
# built programs, sourced by each in place of a copy:
#   emulator  a cross build's emulator, which CTest passes in TINTCAST_EMULATOR (empty or unset in
#             a native build), as an array to put before a program: "${emulator[@]}" PROGRAM ...
#   work      a directory of the driver's own, removed when it exits
#   fail MSG  reports a failed check as "FAIL: MSG" and counts it in `failures`
#   pass MSG  reports a passed check as "ok   MSG"
emulator=()
[ -z "${TINTCAST_EMULATOR:-}" ] || emulator=("$TINTCAST_EMULATOR")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok   $*"; }
