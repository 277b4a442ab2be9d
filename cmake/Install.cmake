# Where an installed tintcast puts its files (`cmake --install`, and the
# Debian package that debian/rules builds from the same rules). The program
# reads nothing at run time, so the executable is the whole of it; the rest
# is for people and shells.
include(GNUInstallDirs)

# zsh built from source reads share/zsh/site-functions; Debian's zsh reads
# packaged completions from share/zsh/vendor-completions, which debian/rules
# names here.
set(TINTCAST_ZSH_COMPLETIONS_DIR "${CMAKE_INSTALL_DATADIR}/zsh/site-functions" CACHE STRING
    "Where the zsh completion is installed, under the prefix unless absolute")
mark_as_advanced(TINTCAST_ZSH_COMPLETIONS_DIR)

# Every directory the install creates gets mode 0755 whatever the umask of
# whoever installs: CMake's CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS is
# itself masked by the umask (CMake 3.25), so under umask 077 it would give
# 0700. The directories are made here, before the files go in, each then
# given its mode; those that were there already keep theirs (a home's
# ~/.local, a system's /usr/local/share). Files get their modes from the
# install rules, which set them whole.
set(tintcast_install_dirs "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_MANDIR}/man1"
    "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" "${TINTCAST_ZSH_COMPLETIONS_DIR}"
    "${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d" "${CMAKE_INSTALL_DOCDIR}")
install(CODE "set(tintcast_install_dirs \"${tintcast_install_dirs}\")")
install(CODE [[
foreach(dir IN LISTS tintcast_install_dirs)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  set(dir "$ENV{DESTDIR}${dir}")
  set(missing "")
  while(NOT IS_DIRECTORY "${dir}")
    list(PREPEND missing "${dir}")
    get_filename_component(parent "${dir}" DIRECTORY)
    if(parent STREQUAL dir)
      break()
    endif()
    set(dir "${parent}")
  endwhile()
  foreach(made IN LISTS missing)
    file(MAKE_DIRECTORY "${made}")
    file(CHMOD "${made}" DIRECTORY_PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
endforeach()
]])

# The installed executable is stripped whether or not `cmake --install` was
# given --strip: its symbols serve only a debugger, which wants the build tree
# anyway. A distribution whose own tools strip and keep the symbols in a
# debug package (and Debian's nostrip) turns this off; `--strip` then still
# strips when asked.
option(TINTCAST_INSTALL_STRIP "Strip the installed executable even without cmake --install --strip" ON)
if(TINTCAST_INSTALL_STRIP)
  install(CODE [[
if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
  set(CMAKE_INSTALL_DO_STRIP 1)
endif()
]])
endif()
install(TARGETS tintcast RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The man page names the directory the licences are installed in, which is
# known only when the install runs (`cmake --install --prefix`, /usr in the
# package), so the page is written then, from the build's (cmake/ManPage.cmake),
# which names Debian's.
install(CODE "set(tintcast_man_source \"${TINTCAST_MAN_PAGE}\")
set(tintcast_man_written \"${CMAKE_CURRENT_BINARY_DIR}/install-man/tintcast.1\")
set(tintcast_docdir \"${CMAKE_INSTALL_DOCDIR}\")
set(tintcast_mandir \"${CMAKE_INSTALL_MANDIR}\")")
install(CODE [[
if(NOT IS_ABSOLUTE "${tintcast_docdir}")
  set(tintcast_docdir "${CMAKE_INSTALL_PREFIX}/${tintcast_docdir}")
endif()
if(NOT IS_ABSOLUTE "${tintcast_mandir}")
  set(tintcast_mandir "${CMAKE_INSTALL_PREFIX}/${tintcast_mandir}")
endif()
file(READ "${tintcast_man_source}" page)
set(debians "\n.IR /usr/share/doc/tintcast .\n")
string(FIND "${page}" "${debians}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${tintcast_man_source} no longer names /usr/share/doc/tintcast on a line '.IR /usr/share/doc/tintcast .'")
endif()
string(REPLACE "${debians}" "\n.IR ${tintcast_docdir} .\n" page "${page}")
file(WRITE "${tintcast_man_written}" "${page}")
file(INSTALL "${tintcast_man_written}" DESTINATION "${tintcast_mandir}/man1")
]])

# Each shell looks a completion up by the command's name, in its own place.
# The completions installed are the build's, which offer its generations.
install(FILES ${TINTCAST_COMPLETIONS_DIR}/tintcast.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tintcast)
install(FILES ${TINTCAST_COMPLETIONS_DIR}/_tintcast DESTINATION ${TINTCAST_ZSH_COMPLETIONS_DIR})
install(FILES ${TINTCAST_COMPLETIONS_DIR}/tintcast.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# Our licence, and that of the pictures compiled in: the data directory's
# own notice (LICENSE* beside its catalogue; the built-in data's is
# LICENSE-pokesprite), or, for a set that carries none, a plain statement
# that the pictures are the builder's own. Looked for when the install runs,
# so a notice added to the data directory later is installed without a
# configure (and a build with nothing changed stays one that does nothing).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(tintcast_no_notice "${CMAKE_CURRENT_BINARY_DIR}/install-doc/LICENSE-pictures")
file(WRITE "${tintcast_no_notice}"
"The pictures compiled into this tintcast are a picture set of its builder's own,
imported with tintcast's sprite-import in place of the pictures tintcast comes
with. The data directory it was built from held no licence notice (no
LICENSE* file beside its catalogue.json), so none is given here: ask whoever
built it under what terms the pictures may be passed on.
")
install(CODE "set(tintcast_data_dir \"${TINTCAST_DATA_DIR}\")
set(tintcast_no_notice \"${tintcast_no_notice}\")")
install(CODE [[
file(GLOB notices LIST_DIRECTORIES false "${tintcast_data_dir}/LICENSE*")
if(NOT notices)
  set(notices "${tintcast_no_notice}")
endif()
file(INSTALL ${notices} DESTINATION "${tintcast_docdir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
]])
