# Sourced by scripts/package, scripts/release and the package tests, so that
# each makes the Debian package the one way: from debian/, with
# dpkg-buildpackage, in a copy of the source tree inside a directory of the
# caller's (dpkg-buildpackage writes beside the tree it builds, so nothing
# lands outside that directory).

# deb_need HOST_ARCH: what building the package for HOST_ARCH needs, as a need
# of scripts/lib/packages.bash: debian/control's Build-Depends with the
# profiles dpkg-buildpackage is given (deb_profiles).
deb_need() {
  echo "$1 $(deb_profiles "$1")"
}

# deb_profiles HOST_ARCH: the build profiles of the package's build: nocheck,
# since the suite runs through scripts/test and not in the package's build,
# and cross for another architecture's.
deb_profiles() {
  if [ "$1" = "$(dpkg --print-architecture)" ]; then echo nocheck; else echo cross,nocheck; fi
}

# deb_source_date_epoch SOURCE_DIR: the time the package's files carry: the
# caller's SOURCE_DATE_EPOCH, else the last commit's, so the same commit
# gives the same .deb; outside a git work tree, the changelog's date (what
# dpkg-buildpackage takes by itself).
deb_source_date_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
  elif git -C "$1" log -1 --format=%ct 2>/dev/null; then
    :
  else
    dpkg-parsechangelog -l "$1/debian/changelog" -S Timestamp
  fi
}

# deb_export_tree SOURCE_DIR DEST: copies the source tree to DEST: the files
# of the work tree, committed or not, without what git ignores (the build
# directories); outside a git work tree, all but build*/.
deb_export_tree() {
  local src=$1 dest=$2
  mkdir -p "$dest"
  if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
      xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
      tar --null -T - -cf -) | tar -xf - -C "$dest"
  else
    (cd "$src" && tar --exclude='./build' --exclude='./build-*' -cf - .) | tar -xf - -C "$dest"
  fi
}

# deb_build SOURCE_DIR WORK_DIR OUT_DIR [HOST_ARCH [DATA_DIR [keep]]]: builds
# the binary package from a copy of SOURCE_DIR made in WORK_DIR (emptied
# first), for HOST_ARCH (a cross build when it is not this machine's), over
# DATA_DIR (the built-in data/ when empty or that same directory), moves the
# .deb into OUT_DIR and prints its path. dpkg-buildpackage's output goes to
# WORK_DIR/build.log, and its last lines to stderr when it fails; the copy
# is removed once the package is made, unless the last argument is "keep",
# which leaves it for deb_build_again.
deb_build() {
  local src=$1 work=$2 keep=${6:-} tree
  tree=$work/tintcast-$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
  rm -rf "$work"
  deb_export_tree "$src" "$tree" || { echo "package: copying the source tree failed" >&2; return 1; }
  deb_buildpackage "$src" "$tree" "$3" "${4:-}" "${5:-}" || return 1
  # The copy and its build tree take a few hundred megabytes; the log stays.
  [ "$keep" = keep ] || rm -rf "$tree"
}

# deb_build_again SOURCE_DIR WORK_DIR OUT_DIR [HOST_ARCH [DATA_DIR]]: as
# deb_build, in the copy that `deb_build ... keep` left in WORK_DIR, without
# cleaning it (dpkg-buildpackage -nc), as one rebuilds a package over another
# set: the build directory there is configured again over DATA_DIR and builds
# only what the data change (embedding, the link, the completions). dh marks
# a finished build with debian/debhelper-build-stamp and skips the configure
# and build steps while it is there, which would package the other set's
# program, so the mark goes first. The copy is not made again (a change to
# SOURCE_DIR since is not in it), and it stays.
deb_build_again() {
  local src=$1 work=$2 tree
  tree=$work/tintcast-$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
  [ -d "$tree/debian" ] || { echo "package: no copy of the source tree in $work to build again" >&2; return 1; }
  rm -f "$tree/debian/debhelper-build-stamp"
  deb_buildpackage "$src" "$tree" "$3" "${4:-}" "${5:-}" -nc
}

# deb_buildpackage SOURCE_DIR TREE OUT_DIR HOST_ARCH DATA_DIR [ARGS...]: runs
# dpkg-buildpackage in TREE, the copy of SOURCE_DIR, with ARGS, for
# deb_build and deb_build_again; its log is TREE's parent's build.log.
deb_buildpackage() {
  local src=$1 tree=$2 out=$3 host=$4 data=$5 native version epoch work
  shift 5
  work=$(dirname "$tree")
  native=$(dpkg --print-architecture)
  host=${host:-$native}
  version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
  epoch=$(deb_source_date_epoch "$src")
  # The built-in data are those of the copy; a set of one's own is named.
  if [ -n "$data" ] && [ "$(realpath -m -- "$data")" = "$(realpath -m -- "$src/data")" ]; then
    data=""
  fi
  local cross=() profiles
  [ "$host" = "$native" ] || cross=(--host-arch "$host")
  profiles=$(deb_profiles "$host")
  local jobs
  jobs=$(nproc)
  [ "$jobs" -le 8 ] || jobs=8
  # nocheck: debian/rules would run the fast suite where its packages are
  # installed; scripts/test runs the whole of it, and a package is what is
  # asked for here (the release's six builds would each build the tests).
  # The profile says it to dpkg-checkbuilddeps too, which then checks the
  # packages scripts/lib/packages.bash installs for deb_need.
  if ! (cd "$tree" && env SOURCE_DATE_EPOCH="$epoch" TINTCAST_DATA_DIR="$data" LC_ALL=C.UTF-8 \
    DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
    dpkg-buildpackage -b -us -uc -J"$jobs" -P"$profiles" "${cross[@]}" "$@") >"$work/build.log" 2>&1; then
    tail -n 30 "$work/build.log" >&2
    echo "package: dpkg-buildpackage failed; its whole log is $work/build.log" >&2
    return 1
  fi
  local deb=tintcast_${version}_$host.deb
  [ -f "$work/$deb" ] || { echo "package: dpkg-buildpackage made no $deb" >&2; return 1; }
  mkdir -p "$out"
  mv -f "$work/$deb" "$out/$deb"
  echo "$out/$deb"
}
