# Sourced (before any cd) by the scripts in scripts/ that read a command line,
# so that each refuses a bad one the same way: what is wrong and the usage
# line of the script's own header comment on stderr, then status 2, before
# anything has been built, installed or fetched.

args_script=$(realpath -- "$0")

# refuse MESSAGE
refuse() {
  echo "${args_script##*/}: $1" >&2
  sed -n 's/^# usage: /usage: /p' "$args_script" >&2
  exit 2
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
}
