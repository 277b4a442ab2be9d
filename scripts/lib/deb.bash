# Sourced by scripts/package, scripts/release and the package tests, so that
# each makes the Debian package the one way: from debian/, with
# dpkg-buildpackage, in a copy of the source tree inside a directory of the
# caller's (dpkg-buildpackage writes beside the tree it builds, so nothing
# lands outside that directory).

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

# deb_build SOURCE_DIR WORK_DIR OUT_DIR [HOST_ARCH [DATA_DIR]]: builds the
# binary package from a copy of SOURCE_DIR made in WORK_DIR (emptied first),
# for HOST_ARCH (a cross build when it is not this machine's), over DATA_DIR
# (the built-in data/ when empty or that same directory), moves the .deb into
# OUT_DIR and prints its path. dpkg-buildpackage's output goes to
# WORK_DIR/build.log, and its last lines to stderr when it fails; the copy
# is removed once the package is made.
deb_build() {
  local src=$1 work=$2 out=$3 host=${4:-} data=${5:-} native version tree epoch
  native=$(dpkg --print-architecture)
  host=${host:-$native}
  version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
  epoch=$(deb_source_date_epoch "$src")
  rm -rf "$work"
  tree=$work/tintcast-$version
  deb_export_tree "$src" "$tree" || { echo "package: copying the source tree failed" >&2; return 1; }
  # The built-in data are those of the copy; a set of one's own is named.
  if [ -n "$data" ] && [ "$(realpath -m -- "$data")" = "$(realpath -m -- "$src/data")" ]; then
    data=""
  fi
  local cross=()
  [ "$host" = "$native" ] || cross=(--host-arch "$host")
  local jobs
  jobs=$(nproc)
  [ "$jobs" -le 8 ] || jobs=8
  if ! (cd "$tree" && env SOURCE_DATE_EPOCH="$epoch" TINTCAST_DATA_DIR="$data" LC_ALL=C.UTF-8 \
    dpkg-buildpackage -b -us -uc -J"$jobs" "${cross[@]}") >"$work/build.log" 2>&1; then
    tail -n 30 "$work/build.log" >&2
    echo "package: dpkg-buildpackage failed; its whole log is $work/build.log" >&2
    return 1
  fi
  local deb=tintcast_${version}_$host.deb
  [ -f "$work/$deb" ] || { echo "package: dpkg-buildpackage made no $deb" >&2; return 1; }
  mkdir -p "$out"
  mv -f "$work/$deb" "$out/$deb"
  # The copy and its build tree take a few hundred megabytes; the log stays.
  rm -rf "$tree"
  echo "$out/$deb"
}
