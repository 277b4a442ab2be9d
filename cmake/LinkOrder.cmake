# The executable laid out for its start-up: lld places the functions and data
# a run touches together, in the order of cmake/link-order/order.txt, so that
# starting tintcast maps a few windows of the file instead of most of them.
# The order is a committed input: scripts/link-order makes it from a trace of
# the program (cmake/link-order/trace.py) and, with --verify, checks that the
# committed file is what the program gives now. The build only reads it.
#
# It needs lld, for its --symbol-ordering-file; without lld the executable is
# linked in the default order. Nothing in it is particular to one processor:
# a name the program being linked does not have (another architecture's C
# library, an older order) is passed over, which costs page faults, never a
# different result.
option(TINTCAST_LINK_ORDER "Lay out the static executable in the committed link order (needs lld)" ON)
# Whether scripts/link-order can trace this build; set below when it can.
set(TINTCAST_LINK_ORDER_TRACEABLE OFF CACHE INTERNAL "scripts/link-order can trace this build")

if(NOT TINTCAST_LINK_ORDER OR NOT TINTCAST_STATIC OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()

# Debian's cross GCC looks for lld under the target's prefix
# (aarch64-linux-gnu-ld.lld), which no package installs. The build machine's
# ld.lld links for every target, and -B finds it in a directory holding it
# alone.
set(lld_search "")
if(CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(TINTCAST_LLD ld.lld)
  if(TINTCAST_LLD)
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/lld")
    file(CREATE_LINK "${TINTCAST_LLD}" "${CMAKE_BINARY_DIR}/lld/ld.lld" SYMBOLIC)
    set(lld_search "-B${CMAKE_BINARY_DIR}/lld/")
  endif()
endif()

include(CheckLinkerFlag)
set(lld_options -fuse-ld=lld ${lld_search})
check_linker_flag(CXX "${lld_options}" TINTCAST_HAVE_LLD)
if(NOT TINTCAST_HAVE_LLD)
  message(STATUS "Link order: off (needs lld)")
  return()
endif()

set(TINTCAST_LINK_ORDER_FILE "${PROJECT_SOURCE_DIR}/cmake/link-order/order.txt")

target_link_options(tintcast PRIVATE ${lld_options}
                    "-Wl,--symbol-ordering-file=${TINTCAST_LINK_ORDER_FILE}" -Wl,--no-warn-symbol-ordering)
set_property(TARGET tintcast APPEND PROPERTY LINK_DEPENDS "${TINTCAST_LINK_ORDER_FILE}")

# The copy scripts/link-order traces: the same objects, linked the same way,
# in the default order, built only when asked for. The committed order is
# traced from a native GCC build; other builds take it as it is.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CROSSCOMPILING)
  return()
endif()
set(TINTCAST_LINK_ORDER_TRACEABLE ON CACHE INTERNAL "scripts/link-order can trace this build")
add_executable(tintcast_unordered EXCLUDE_FROM_ALL src/main.cpp)
tintcast_link_program(tintcast_unordered)
target_link_options(tintcast_unordered PRIVATE ${lld_options})
