# Sourced by the scripts that need Debian packages (setup, test, bench,
# screenshot), so that each installs them the same way: only those that are
# missing, with apt-get, as root or through sudo, and without either a line
# that says what to run instead.

# install_packages WHO PACKAGE...: installs those of the Debian packages that
# dpkg does not list as installed; WHO names the script in its messages.
install_packages() {
  local who=$1
  shift
  local missing=() package
  for package in "$@"; do
    [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local as_root=()
  if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "$who: Debian packages are missing and this is not root, nor is there sudo; as root run: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "$who: installing ${missing[*]}" >&2
  # Another apt-get at work (a second script, the system's updates) is waited for.
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
