# The build directory of a configure preset, as `cmake --preset` makes it: the
# binaryDir of the preset or else of the first preset it inherits from that
# has one (depth first, in the order of "inherits"), from CMakePresets.json
# and CMakeUserPresets.json, with its macros expanded ($env{} from the
# caller's environment; a macro it does not know is refused) and a relative
# path taken from the source directory. Run by scripts/lib/presets.bash:
#
#   cmake -D SOURCE_DIR=DIR -D PRESET=NAME -P preset-build-dir.cmake
#
# prints the directory on standard output, or says what is wrong and ends
# with a status other than 0.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT PRESET)
  message(FATAL_ERROR "usage: cmake -D SOURCE_DIR=DIR -D PRESET=NAME -P preset-build-dir.cmake")
endif()

# Every configure preset of the two files, by name: its JSON and the file's directory.
set(names "")
foreach(file CMakePresets.json CMakeUserPresets.json)
  if(NOT EXISTS "${SOURCE_DIR}/${file}")
    continue()
  endif()
  file(READ "${SOURCE_DIR}/${file}" json)
  string(JSON count ERROR_VARIABLE error LENGTH "${json}" configurePresets)
  if(error)
    continue()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON preset GET "${json}" configurePresets ${i})
    string(JSON name GET "${preset}" name)
    set("preset_${name}" "${preset}")
    list(APPEND names "${name}")
  endforeach()
endforeach()

# binaryDir of `name`, or of the first preset it inherits from that has one.
function(find_binary_dir name out)
  if(NOT DEFINED "preset_${name}")
    message(FATAL_ERROR "no configure preset \"${name}\" in ${SOURCE_DIR}/CMakePresets.json")
  endif()
  set(preset "${preset_${name}}")
  string(JSON dir ERROR_VARIABLE error GET "${preset}" binaryDir)
  if(NOT error)
    set(${out} "${dir}" PARENT_SCOPE)
    return()
  endif()
  string(JSON type ERROR_VARIABLE error TYPE "${preset}" inherits)
  if(error)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(parents "")
  if(type STREQUAL "STRING")
    string(JSON parents GET "${preset}" inherits)
  else()
    string(JSON count LENGTH "${preset}" inherits)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON parent GET "${preset}" inherits ${i})
      list(APPEND parents "${parent}")
    endforeach()
  endif()
  foreach(parent IN LISTS parents)
    find_binary_dir("${parent}" dir)
    if(NOT dir STREQUAL "")
      set(${out} "${dir}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

find_binary_dir("${PRESET}" dir)
if(dir STREQUAL "")
  message(FATAL_ERROR "configure preset \"${PRESET}\" names no binaryDir")
endif()

# The macros a binaryDir may hold.
get_filename_component(source_parent "${SOURCE_DIR}" DIRECTORY)
get_filename_component(source_name "${SOURCE_DIR}" NAME)
string(REPLACE "\${sourceDir}" "${SOURCE_DIR}" dir "${dir}")
string(REPLACE "\${sourceParentDir}" "${source_parent}" dir "${dir}")
string(REPLACE "\${sourceDirName}" "${source_name}" dir "${dir}")
# Both files lie in the source directory (neither includes another file).
string(REPLACE "\${fileDir}" "${SOURCE_DIR}" dir "${dir}")
string(REPLACE "\${presetName}" "${PRESET}" dir "${dir}")
string(REPLACE "\${hostSystemName}" "${CMAKE_HOST_SYSTEM_NAME}" dir "${dir}")
string(REPLACE "\${pathListSep}" ":" dir "${dir}")
string(REGEX MATCHALL "\\$p?env{[^}]*}" references "${dir}")
foreach(reference IN LISTS references)
  string(REGEX REPLACE "^\\$p?env{(.*)}$" "\\1" variable "${reference}")
  string(REPLACE "${reference}" "$ENV{${variable}}" dir "${dir}")
endforeach()
string(REPLACE "\${dollar}" "$" dir "${dir}")
if(dir MATCHES "\\$[a-zA-Z]*{")
  message(FATAL_ERROR "configure preset \"${PRESET}\": binaryDir ${dir} holds a macro this script does not expand")
endif()
cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "${SOURCE_DIR}" NORMALIZE)
string(REGEX REPLACE "(.)/+$" "\\1" dir "${dir}")

execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${dir}")
