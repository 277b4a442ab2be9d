# Sourced by the scripts that need Debian packages, so that each installs
# them the same way: from debian/control's Build-Depends, the one list of
# what building and testing need, through Debian's own tools. What a script
# needs is named as build profiles and a host architecture (a "need", as
# "ARCH PROFILE,PROFILE..."); dpkg-checkbuilddeps, which dpkg-buildpackage
# runs, says whether it is met, and apt-get build-dep installs it, as root or
# through sudo, and where neither can the one command to run as root instead.

packages_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The command that ran, to be named in "run ... again": the script's own name
# under scripts/ and the arguments it was given (this file is sourced before
# the script reads them).
packages_again=$(realpath -m --relative-to="$packages_root" -- "$0")
[ $# -eq 0 ] || packages_again+=$(printf ' %q' "$@")

# preset_needs PRESET build|test: the needs of PRESET's build, or of its build
# and tests, one a line: the host architecture (this machine's, or a cross
# preset's target) and the build profiles.
preset_needs() {
  local preset=$1 what=$2 arch profiles
  arch=$(dpkg --print-architecture)
  profiles=()
  case $preset in
    arm64 | armhf)
      # npm, for the data check's fetch, is the build machine's own.
      [ "$what" = build ] || echo "$arch nocheck,pkg.tintcast.fetch"
      arch=$preset profiles+=(cross)
      ;;
    clang | fuzz) profiles+=(pkg.tintcast.clang) ;;
  esac
  # A build needs the Build-Depends without the tests' (debhelper among
  # them: dh reads its compat level from that one relation, which no
  # profile may restrict).
  [ "$what" = test ] || profiles+=(nocheck)
  echo "$arch $(IFS=,; echo "${profiles[*]}")"
}

# need_met "ARCH PROFILES": whether debian/control's Build-Depends for that
# host architecture and those profiles are installed (build-essential with
# them, as dpkg-buildpackage checks).
need_met() {
  local arch profiles
  read -r arch profiles <<<"$1"
  command -v dpkg-checkbuilddeps >/dev/null 2>&1 || return 1
  dpkg-checkbuilddeps -a "$arch" ${profiles:+-P "$profiles"} "$packages_root/debian/control" >/dev/null 2>&1
}

# unmet_packages "ARCH PROFILES": what dpkg-checkbuilddeps finds missing, or
# "dpkg-dev" where it is not there to ask.
unmet_packages() {
  local arch profiles
  read -r arch profiles <<<"$1"
  command -v dpkg-checkbuilddeps >/dev/null 2>&1 || { echo "dpkg-dev build-essential"; return; }
  dpkg-checkbuilddeps -a "$arch" ${profiles:+-P "$profiles"} "$packages_root/debian/control" 2>&1 |
    sed -n 's/.*Unmet build dependencies: //p'
}

# install_needs WHO NEED...: installs what the needs miss from debian/control,
# with apt-get build-dep (build-essential included, recommended packages not),
# adding a host architecture dpkg does not take yet; WHO names the script in
# its messages. During a run that holds the machine's packages (see
# hold_packages) it installs nothing, and a need not met fails.
install_needs() {
  local who=$1 need arch profiles native missing=() foreign=()
  shift
  native=$(dpkg --print-architecture)
  for need in "$@"; do
    need_met "$need" && continue
    [[ " ${missing[*]} " == *" $need "* ]] || missing+=("$need")
    read -r arch profiles <<<"$need"
    if [ "$arch" != "$native" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch" &&
      [[ " ${foreign[*]} " != *" $arch "* ]]; then
      foreign+=("$arch")
    fi
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  if [ -n "${TINTCAST_PACKAGES_HELD:-}" ]; then
    for need in "${missing[@]}"; do
      echo "$who: Debian packages are missing: $(unmet_packages "$need")" >&2
    done
    echo "$who: this run ($TINTCAST_PACKAGES_HELD_BY) installs every package before its first build, and changes none afterwards" >&2
    exit 1
  fi
  local as_root=()
  if [ "$(id -u)" != 0 ]; then
    local why
    why=$(sudo_refusal)
    if [ -n "${why:-}" ]; then
      echo "$who: Debian packages are missing and $why; as root run: $(root_command "${foreign[*]}" "${missing[@]}"), then run $packages_again again" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "$who: installing the packages debian/control lists for: ${missing[*]}" >&2
  # Another architecture's packages come once dpkg is told to take them.
  for arch in "${foreign[@]}"; do
    "${as_root[@]}" dpkg --add-architecture "$arch"
  done
  # Another apt-get at work (a second script, the system's updates) is waited for.
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  for need in "${missing[@]}"; do
    read -r arch profiles <<<"$need"
    [ "$arch" = "$native" ] && arch=""
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq \
      --no-install-recommends ${arch:+-a "$arch"} ${profiles:+-P "$profiles"} "$packages_root" >/dev/null
  done
  # What apt installed is what dpkg-buildpackage will check.
  for need in "${missing[@]}"; do
    need_met "$need" || { echo "$who: installed, yet dpkg-checkbuilddeps still finds missing for $need: $(unmet_packages "$need")" >&2; exit 1; }
  done
}

# root_command "ARCH..." NEED...: the one command line that installs the needs
# as root, from the start: dpkg takes another architecture's packages once
# told to, and apt-get finds them after an update.
root_command() {
  local arch profiles need line="" native
  native=$(dpkg --print-architecture)
  for arch in $1; do line+="dpkg --add-architecture $arch && "; done
  shift
  line+="apt-get update"
  for need in "$@"; do
    read -r arch profiles <<<"$need"
    [ "$arch" = "$native" ] && arch=""
    line+=" && apt-get build-dep -y --no-install-recommends${arch:+ -a $arch}${profiles:+ -P $profiles} $(printf '%q' "$packages_root")"
  done
  printf '%s\n' "$line"
}

# sudo_refusal: why sudo will not run apt-get for this user, or nothing when
# it will. Without a password (NOPASSWD, or one given a moment ago) sudo -n
# says so itself. Debian lets the sudo group in with a password, asked on a
# terminal; anyone else would see the password prompt and then "not in the
# sudoers file", so is told what to run as root instead.
sudo_refusal() {
  if ! command -v sudo >/dev/null 2>&1; then
    echo "this is not root, nor is there sudo"
  elif sudo -n true 2>/dev/null; then
    return 0
  elif ! id -nG | tr ' ' '\n' | grep -qxE 'sudo|admin|wheel'; then
    echo "this is not root, and sudo lets this user in neither without a password nor as one of the sudo group"
  elif [ ! -t 0 ]; then
    echo "this is not root, and sudo would ask for a password with no terminal to ask on"
  fi
}

# installed_packages: every installed package with its architecture and
# version, one a line, sorted.
installed_packages() {
  dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${Version}\n' | sed -n 's/^ii  *//p' | LC_ALL=C sort
}

# hold_packages WHO: called once a script has installed all it needs, as its
# first build starts: records the installed packages, and when the script
# ends, however it ends, fails it with what changed since (each line "-" as
# it was, "+" as it is): a package installed midway changes what a later
# build links, as an upgraded libc6 once did. The scripts it runs, and the
# tests, see the record (TINTCAST_PACKAGES_HELD) and install nothing; only
# the outermost run checks. A script with a trap of its own on EXIT calls
# packages_unchanged from it.
hold_packages() {
  [ -z "${TINTCAST_PACKAGES_HELD:-}" ] || return 0
  TINTCAST_PACKAGES_HELD=$(mktemp "${TMPDIR:-/tmp}/tintcast-packages.XXXXXX")
  installed_packages >"$TINTCAST_PACKAGES_HELD"
  export TINTCAST_PACKAGES_HELD TINTCAST_PACKAGES_HELD_BY=$packages_again
  packages_holder=$$ packages_who=$1
  trap packages_unchanged EXIT
}

# packages_unchanged [STATUS]: the check at the end of the run that holds the
# packages (see hold_packages); keeps the script's status (STATUS, or that of
# the command before) when nothing changed, else ends it with status 1.
packages_unchanged() {
  local status=${1:-$?} changed
  [ "${packages_holder:-}" = $$ ] || return "$status"
  packages_holder=""
  # diff ends 1 where the lists differ, which under the scripts' set -e and
  # pipefail would end the check before it says anything.
  changed=$(installed_packages | { diff "$TINTCAST_PACKAGES_HELD" - || true; } | sed -n 's/^</-/p;s/^>/+/p')
  rm -f "$TINTCAST_PACKAGES_HELD"
  if [ -n "$changed" ]; then
    echo "$packages_who: FAILED: the installed packages changed during the run (- as they were when its first build started, + as they are now):" >&2
    printf '%s\n' "$changed" | sed 's/^/  /' >&2
    exit 1
  fi
  return "$status"
}
