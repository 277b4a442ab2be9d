# Sourced (before any cd) by the scripts in scripts/ that read a command line,
# so that each reads one the same way: --help (or -h) prints the script's own
# header comment and ends with status 0; a preset name that CMakePresets.json
# does not define, and any other bad command line, is refused with what is
# wrong and the usage line of the header comment on stderr, then status 2,
# before anything has been built, installed or fetched.
#
# Sourcing this file looks at the script's arguments itself (a sourced file
# sees the caller's "$@"), so a script needs no code of its own for --help or
# for a mistyped preset.

args_script=$(realpath -- "$0")
args_root=$(realpath -- "$(dirname -- "${BASH_SOURCE[0]}")/../..")

# refuse MESSAGE
refuse() {
  echo "${args_script##*/}: $1" >&2
  sed -n 's/^# usage: /usage: /p' "$args_script" >&2
  exit 2
}

# known_presets: the configure presets of CMakePresets.json that can be used
# (not hidden), one a line, in the file's order. Read here rather than from
# `cmake --list-presets`, since a first scripts/setup checks the name before
# it installs CMake; the test of the scripts' command lines holds the two
# lists equal.
known_presets() {
  awk '
    function value(line) { sub(/^[^:]*: *"/, "", line); sub(/".*$/, "", line); return line }
    /"(buildPresets|testPresets|packagePresets|workflowPresets)"/ { section = 0 }
    /"configurePresets"/ { section = 1; next }
    !section { next }
    /"name" *:/ { name = value($0); order[++n] = name; next }
    /"hidden" *: *true/ { hidden[name] = 1 }
    END { for (i = 1; i <= n; i++) if (!hidden[order[i]]) print order[i] }' "$args_root/CMakePresets.json"
}

# configured_without_compiler BUILD_DIR: whether BUILD_DIR holds a CMake
# cache but no compiler CMake found, or one that has gone since. A first
# configure that stopped before its compiler was there (build-clang/ before
# clang 16 was installed, a cross one before its cross compiler) keeps what
# CMake could not find out then, and every later configure fails with
# "requires changing an RPATH"; only a fresh configure mends it.
configured_without_compiler() {
  local build=$1 compiler
  [ -f "$build/CMakeCache.txt" ] || return 1
  compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake 2>/dev/null |
    head -n 1 || true)
  [ -z "$compiler" ] || [ ! -x "$compiler" ]
}

# preset_binary_dir PRESET: the preset's build directory, by the one rule of
# CMakePresets.json (its hidden preset build-directory, which every other
# inherits): build-PRESET beside the sources, and build/ for default. The
# test of the scripts' command lines holds it to what CMake makes of each.
preset_binary_dir() {
  if [ "$1" = default ]; then
    printf '%s\n' "$args_root/build"
  else
    printf '%s\n' "$args_root/build-$1"
  fi
}

# check_preset NAME: refuses a preset that CMakePresets.json does not define.
check_preset() {
  known_presets | grep -qxF -- "$1" ||
    refuse "unknown preset '$1' (the presets are: $(known_presets | paste -sd ' ' -))"
}

# no_arguments ARGS...: refuses any argument at all.
no_arguments() {
  [ $# -eq 0 ] || refuse "unknown argument '$1'"
}

# preset_only ARGS...: sets `preset` from `--preset NAME` ($TINTCAST_PRESET,
# else "default", without one) and refuses anything else.
preset_only() {
  preset=${TINTCAST_PRESET:-default}
  while [ $# -gt 0 ]; do
    case $1 in
      --preset) [ -n "${2:-}" ] || refuse "--preset needs a preset name"; preset=$2; shift 2 ;;
      *) refuse "unknown argument '$1'" ;;
    esac
  done
  check_preset "$preset"
}

# What every script answers alike, before its own reading of the arguments.
args_usage=$(sed -n 's/^# usage: //p' "$args_script")
for args_word in "$@"; do
  case $args_word in
    --help | -h)
      # The header comment: from the line after #! to the first line that is
      # not a comment.
      sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p;};}' "$args_script"
      [[ $args_usage != *--preset* ]] || echo "presets: $(known_presets | paste -sd ' ' -)"
      exit 0
      ;;
  esac
done
# A preset from the environment, the default of --preset, and an option
# whose value is a preset, as the usage line names it (bench's --with may
# name an executable by its path instead).
[[ -z ${TINTCAST_PRESET:-} || $args_usage != *--preset* ]] || check_preset "$TINTCAST_PRESET"
args_previous=
for args_word in "$@"; do
  case $args_previous in
    --with) [[ $args_usage != *"--with "* || $args_usage == *"PRESET|PATH"* && $args_word == */* ]] ||
      check_preset "$args_word" ;;
    --preset | --reference) [[ $args_usage != *"$args_previous "* ]] || check_preset "$args_word" ;;
  esac
  args_previous=$args_word
done
unset args_word args_previous
