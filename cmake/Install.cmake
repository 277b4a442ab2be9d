# Where an installed tintcast puts its files, and the Debian package that
# `cpack -G DEB` builds from them. The program reads nothing at run time, so
# the executable is the whole of it; the rest is for people and shells.
include(GNUInstallDirs)

# Directories the package creates get the usual modes whatever the umask of
# whoever builds it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The installed executable is stripped whether or not `cmake --install` was
# given --strip: its symbols serve only a debugger, which wants the build tree
# anyway. -DCMAKE_INSTALL_DO_STRIP=0 on the install keeps them.
install(CODE [[
if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
  set(CMAKE_INSTALL_DO_STRIP 1)
endif()
]])
install(TARGETS tintcast RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The man page names the directory the licences are installed in, which is
# known only when the install runs (`cmake --install --prefix`, /usr in the
# package), so the page is written then, from man/tintcast.1, which names
# Debian's.
install(CODE "set(tintcast_man_source \"${PROJECT_SOURCE_DIR}/man/tintcast.1\")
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
install(FILES ${TINTCAST_COMPLETIONS_DIR}/_tintcast
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
install(FILES ${TINTCAST_COMPLETIONS_DIR}/tintcast.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# Our licence and that of the picture set the sprites are rendered from.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/data/LICENSE-pokesprite
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- Debian package ----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintcast)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The tintcast developers")
set(CPACK_PACKAGE_CONTACT "The tintcast developers <tintcast@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print a colour picture of a Pokémon in the shell")
set(CPACK_PACKAGE_DESCRIPTION
    "tintcast prints a sprite of a Pokémon, drawn with Unicode block characters
and 24-bit colour escape sequences, by name and form or picked at random from
chosen generations, in two sizes and in the regular or shiny colouring. The
catalogue of 905 species and every picture are compiled into one static
executable, which reads no files, so it is quick enough for a shell start-up
file. The pictures are rendered from the pokesprite-images 2.7.0 set.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)

# zsh as Debian builds it searches /usr/share/zsh/vendor-completions for
# packaged completions, and not /usr/share/zsh/site-functions, which only a
# zsh built from source with the /usr prefix would read. The package moves
# the file there once CPack has staged the install.
set(tintcast_debian_layout "${CMAKE_CURRENT_BINARY_DIR}/tintcast-debian-layout.cmake")
#
# It also lays out what Debian policy asks of every package: the man page
# compressed, and a copyright file and a changelog in the doc directory.
set(tintcast_changelog_date "Sun, 20 Dec 2026 00:00:00 +0000")
file(WRITE "${tintcast_debian_layout}" "set(tintcast_version \"${PROJECT_VERSION}\")
set(tintcast_maintainer \"${CPACK_PACKAGE_CONTACT}\")
set(tintcast_changelog_date \"${tintcast_changelog_date}\")
" [[
set(share "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share")
set(zsh_dir "${share}/zsh")
file(MAKE_DIRECTORY "${zsh_dir}/vendor-completions")
file(RENAME "${zsh_dir}/site-functions/_tintcast" "${zsh_dir}/vendor-completions/_tintcast")
file(REMOVE_RECURSE "${zsh_dir}/site-functions")

# -n: no name or time stamp inside, so the same input gives the same package.
execute_process(COMMAND gzip -9nf "${share}/man/man1/tintcast.1" COMMAND_ERROR_IS_FATAL ANY)

set(doc "${share}/doc/tintcast")
file(READ "${doc}/LICENSE" ours)
file(READ "${doc}/LICENSE-pokesprite" pictures)
file(WRITE "${doc}/copyright"
"tintcast\n\nThe program:\n\n${ours}\nThe pictures compiled into it (rendered from pokesprite-images 2.7.0):\n\n${pictures}")
file(WRITE "${doc}/changelog"
"tintcast (${tintcast_version}) unstable; urgency=medium\n\n  * First release.\n\n -- ${tintcast_maintainer}  ${tintcast_changelog_date}\n")
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)

# Static on purpose: no loader work at start-up, which is this tool's cost.
file(WRITE "${share}/lintian/overrides/tintcast" "tintcast: statically-linked-binary [usr/bin/tintcast]\n")
]])
set(CPACK_PRE_BUILD_SCRIPTS "${tintcast_debian_layout}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# xz, as Debian's own packages are: about a quarter smaller than gzip for the
# pictures' text, and dpkg unpacks it at install time only.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# A cross build names the target's architecture (its toolchain file sets
# TINTCAST_DEBIAN_ARCH); otherwise CPack asks `dpkg --print-architecture`, the
# architecture the executable was built for.
if(TINTCAST_DEBIAN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TINTCAST_DEBIAN_ARCH})
endif()
if(TINTCAST_STATIC)
  # A static executable needs nothing from the system to run.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  # A dynamically linked build (the sanitizer preset) must name the
  # libraries it loads.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
