# What a cross build with one of Debian's cross toolchains needs, for the
# triplet and processor the including toolchain file sets
# (TINTCAST_CROSS_TRIPLET, CMAKE_SYSTEM_PROCESSOR), its qemu-user emulator
# (TINTCAST_CROSS_QEMU) and Debian architecture (TINTCAST_DEBIAN_ARCH): the
# target's libraries come from Debian's multiarch packages (those of
# debian/control that scripts/setup installs for ARCH), and its programs run on this
# machine under qemu-user, which is how CTest and the tests that start
# tintcast run them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TINTCAST_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TINTCAST_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TINTCAST_CROSS_TRIPLET})

# Libraries and packages of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${TINTCAST_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")

# The emulator comes with scripts/test (debian/control's cross tests); without it the
# build leaves out the tests.
find_program(TINTCAST_QEMU ${TINTCAST_CROSS_QEMU})
if(TINTCAST_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TINTCAST_QEMU}")
endif()
