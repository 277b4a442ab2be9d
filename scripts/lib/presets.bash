# Sourced by args.bash, and so by every script that reads a command line,
# so that each script that works in a preset's build directory finds it the
# same way: from the presets themselves, as CMake reads them, rather than
# from what a configure run happens to print.

presets_source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# preset_binary_dir PRESET: prints the build directory of configure preset
# PRESET (its binaryDir, or an inherited one, macros expanded), or says on
# stderr why there is none and returns 1.
preset_binary_dir() {
  local out status=0
  out=$(cmake -D "SOURCE_DIR=$presets_source_dir" -D "PRESET=$1" \
    -P "$presets_source_dir/scripts/lib/preset-build-dir.cmake" 2>&1) || status=$?
  if [ "$status" -eq 0 ] && [ -n "$out" ]; then
    printf '%s\n' "$out"
    return 0
  fi
  # CMake's message on one line, without its "CMake Error at" line and call stack.
  sed -n '/(message):$/,/^Call Stack/{/(message):$/d; /^Call Stack/d; /^ *$/d; s/^ *//; p;}' <<<"$out" |
    paste -sd ' ' | sed "s/^/${0##*/}: /" >&2
  return 1
}
