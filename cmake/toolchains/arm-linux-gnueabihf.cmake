# Cross build for armhf (32-bit ARM, Debian's arm-linux-gnueabihf toolchain): the target's
# libraries come from Debian's multiarch packages (libpng-dev:armhf and the
# others that scripts/setup installs), and its programs run on this machine
# under qemu-user, which is how CTest and the tests that start tintcast run
# them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

# Libraries and packages of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig")

# The emulator comes with scripts/test (qemu-user-static); without it the
# build leaves out the tests.
find_program(TINTCAST_QEMU qemu-arm-static)
if(TINTCAST_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TINTCAST_QEMU}")
endif()

# The architecture the Debian package is for.
set(TINTCAST_DEBIAN_ARCH armhf)

# GCC notes at every std::vector iterator passed by value that its passing
# changed in GCC 7.1; everything here is compiled by one GCC, so it is noise.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
