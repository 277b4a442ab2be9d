# Link-time layout of the executable by a trace of its start-up, taken at build
# time (see tools/link-order/trace.py): the code and data a run touches are
# placed together, so starting tintcast maps a few windows of the file instead
# of most of them: 45 to 65 microseconds of a millisecond's run, measured by
# scripts/bench. It needs lld, for its --symbol-ordering-file, and gdb for the
# trace; without them the executable is linked in the default order. The
# order follows the build machine's processor only in which of the C
# library's processor-detection routines it saw run.
option(TINTCAST_LINK_ORDER "Lay out the executable by a trace of its start-up taken at build time (static GCC release builds; needs lld and gdb)" ON)

if(NOT TINTCAST_LINK_ORDER OR NOT TINTCAST_STATIC OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   OR NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TINTCAST_HAVE_LLD)
find_program(TINTCAST_GDB gdb)
if(NOT TINTCAST_HAVE_LLD OR NOT TINTCAST_GDB)
  message(STATUS "Link order: off (needs lld and gdb)")
  return()
endif()

set(TINTCAST_LAYOUT_OPTIONS -fuse-ld=lld "-Wl,-T,${PROJECT_SOURCE_DIR}/tools/link-order/layout.ld")

# The copy that is traced: the same objects, linked the same way, in the
# default order.
add_executable(tintcast_unordered EXCLUDE_FROM_ALL src/main.cpp)
tintcast_link_program(tintcast_unordered)
target_link_options(tintcast_unordered PRIVATE ${TINTCAST_LAYOUT_OPTIONS})
set_property(TARGET tintcast_unordered APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/tools/link-order/layout.ld")

set(order "${CMAKE_BINARY_DIR}/generated/link-order.txt")
add_custom_command(
  OUTPUT "${order}"
  COMMAND ${CMAKE_COMMAND} -E env "TINTCAST_LINK_ORDER_OUT=${order}" "TINTCAST_NM=${CMAKE_NM}"
          "${TINTCAST_GDB}" -batch -nx -q -x "${PROJECT_SOURCE_DIR}/tools/link-order/trace.py"
          "$<TARGET_FILE:tintcast_unordered>"
  DEPENDS tintcast_unordered "${PROJECT_SOURCE_DIR}/tools/link-order/trace.py"
  COMMENT "Tracing the start-up for the link order"
  VERBATIM)
add_custom_target(tintcast_link_order DEPENDS "${order}")
add_dependencies(tintcast tintcast_link_order)

target_link_options(tintcast PRIVATE ${TINTCAST_LAYOUT_OPTIONS}
                    "-Wl,--symbol-ordering-file=${order}" -Wl,--no-warn-symbol-ordering)
set_property(TARGET tintcast APPEND PROPERTY LINK_DEPENDS "${order}"
             "${PROJECT_SOURCE_DIR}/tools/link-order/layout.ld")
