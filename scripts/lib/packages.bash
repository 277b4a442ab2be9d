# Sourced by the scripts that need Debian packages (setup, test, bench,
# screenshot), so that each installs them the same way: only those that are
# missing, with apt-get, as root or through sudo, and where neither can a
# line that says what to run as root instead.

# install_packages WHO PACKAGE...: installs those of the Debian packages that
# dpkg does not list as installed; WHO names the script in its messages.
install_packages() {
  local who=$1
  shift
  local missing=() package arch native foreign=()
  native=$(dpkg --print-architecture)
  # A package is there when installed for the architecture it names after a
  # colon (libpng-dev:arm64), else for this machine's or for all; with
  # multiarch, libpng-dev alone answers for each architecture it has.
  for package in "$@"; do
    arch=$native
    [ "${package#*:}" = "$package" ] || arch=${package#*:}
    dpkg-query -W -f='${Status} ${Architecture}\n' "${package%%:*}" 2>/dev/null |
      grep -qE "^install ok installed ($arch|all)\$" || missing+=("$package")
    if [ "$arch" != "$native" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      [[ " ${foreign[*]} " == *" $arch "* ]] || foreign+=("$arch")
    fi
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local as_root=()
  if [ "$(id -u)" != 0 ]; then
    local why
    why=$(sudo_refusal)
    if [ -n "${why:-}" ]; then
      echo "$who: Debian packages are missing and $why; as root run: $(root_commands "${foreign[*]}" "${missing[*]}")" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "$who: installing ${missing[*]}" >&2
  # Another architecture's packages come once dpkg is told to take them.
  for arch in "${foreign[@]}"; do
    "${as_root[@]}" dpkg --add-architecture "$arch"
  done
  # Another apt-get at work (a second script, the system's updates) is waited for.
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# root_commands "ARCH..." "PACKAGE...": the command line that installs the
# packages as root, from the start: dpkg takes another architecture's
# packages once told to, and apt-get finds them after an update.
root_commands() {
  local arch line=""
  for arch in $1; do line+="dpkg --add-architecture $arch && "; done
  printf '%sapt-get update && apt-get install %s\n' "$line" "$2"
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

# preset_packages PRESET build|test: what PRESET needs beyond the native
# build's or tests' own lists, one a line: its compiler (clang), or its
# cross toolchain and the target's libraries, Debian's packages of that
# architecture (arm64, armhf); and for its tests, the target's test
# libraries, the C++ runtime the test binaries load, and the emulator they
# run under.
preset_packages() {
  local preset=$1 what=$2 arch triplet p
  case $preset in
    clang) [ "$what" = build ] && printf '%s\n' clang-16 lld-16 ;;
    arm64 | armhf)
      arch=$preset triplet=aarch64-linux-gnu
      [ "$arch" = armhf ] && triplet=arm-linux-gnueabihf
      if [ "$what" = build ]; then
        printf '%s\n' "g++-$triplet" "libpng-dev:$arch" "zlib1g-dev:$arch"
      else
        printf '%s\n' qemu-user-static
        for p in libstdc++6 libgtest-dev libgmock-dev libvterm-dev; do printf '%s\n' "$p:$arch"; done
      fi
      ;;
  esac
  return 0
}
