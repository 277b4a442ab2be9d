# The clang and lld of this Debian release, for the clang and fuzz presets.
# debian/control names one version a release as alternatives (clang-16 |
# clang-19: Debian 12 has clang 16 and keeps it, Debian 13 has 19), and apt
# installs the first it has; the first of them installed here, with its lld,
# is the one. lld is named by --ld-path: -fuse-ld=lld alone would run
# /usr/bin/ld.lld, the release's default lld (14 on Debian 12) whatever the
# clang, and -fuse-ld=lld still tells clang it is lld.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../../debian/control" tintcast_clang_line REGEX "^ *clang-[0-9]+:native")
string(REGEX MATCHALL "clang-[0-9]+" tintcast_clangs "${tintcast_clang_line}")
if(NOT tintcast_clangs)
  message(FATAL_ERROR "debian/control names no clang-N for the clang presets")
endif()
set(tintcast_clang_version "")
foreach(tintcast_clang IN LISTS tintcast_clangs)
  string(REPLACE "clang-" "" tintcast_version "${tintcast_clang}")
  if(EXISTS "/usr/bin/clang++-${tintcast_version}" AND EXISTS "/usr/bin/ld.lld-${tintcast_version}")
    set(tintcast_clang_version ${tintcast_version})
    break()
  endif()
endforeach()
# None installed: the first, which configuring reports missing (scripts/setup
# installs it, and configures such a directory afresh).
if(NOT tintcast_clang_version)
  list(GET tintcast_clangs 0 tintcast_clang)
  string(REPLACE "clang-" "" tintcast_clang_version "${tintcast_clang}")
endif()
set(CMAKE_C_COMPILER clang-${tintcast_clang_version})
set(CMAKE_CXX_COMPILER clang++-${tintcast_clang_version})
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld --ld-path=ld.lld-${tintcast_clang_version}")
