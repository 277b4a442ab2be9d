# What a configure run tells about an expected state (the tests not built yet,
# before scripts/test has installed what they need) is said plainly, as a
# notice rather than a warning, and once: the runs after it that would say
# the same stay quiet, so a build that configures itself again repeats nothing.

# tintcast_note(TOPIC TEXT): says TEXT unless the last note on TOPIC was the
# same; an empty TEXT says nothing and forgets the last one.
function(tintcast_note topic text)
  if(text AND NOT "$CACHE{TINTCAST_NOTE_${topic}}" STREQUAL text)
    message(NOTICE "${text}")
  endif()
  set(TINTCAST_NOTE_${topic} "${text}" CACHE INTERNAL "The last note on ${topic}")
endfunction()
