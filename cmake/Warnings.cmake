# Warnings live in an INTERFACE target so every target opts in the same way
# and nothing leaks into third-party code through global flags.
add_library(tintcast_warnings INTERFACE)
target_compile_options(tintcast_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>
  # g++ 12 reports std::string concatenations inlined from libstdc++ as
  # overlapping memcpy calls (GCC bug 105651); the warning is noise there.
  $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-restrict>)
if(TINTCAST_WERROR)
  target_compile_options(tintcast_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
