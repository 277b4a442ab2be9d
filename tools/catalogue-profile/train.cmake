# Runs the instrumented training copy of tintcast over fixed command lines, so
# that the compile of catalogue.cpp finds fresh counts.
# cmake -DTRAINER=program -DPROFILE=catalogue.cpp.gcda -DSTAMP=file -P train.cmake

# Counts of an earlier training would add up with these.
file(REMOVE "${PROFILE}")

# The same command lines at every build, so the counts are the same. Over a
# data set of one's own the names may not exist; a refusal reads the catalogue
# all the same.
foreach(arguments IN ITEMS "--list" "-n;pikachu" "-n;charizard;-f;mega-x;-s;-b" "-n;bulbasaur;--no-title")
  execute_process(COMMAND "${TRAINER}" ${arguments}
                  OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status MATCHES "^[01]$")
    message(FATAL_ERROR "training run '${TRAINER} ${arguments}' ended with ${status}: ${errors}")
  endif()
endforeach()

if(NOT EXISTS "${PROFILE}")
  message(FATAL_ERROR "the training runs left no counts at ${PROFILE}")
endif()
file(TOUCH "${STAMP}")
