# Cross build for arm64 (64-bit ARM, Debian's aarch64-linux-gnu toolchain): the target's
# libraries come from Debian's multiarch packages (libpng-dev:arm64 and the
# others that scripts/setup installs), and its programs run on this machine
# under qemu-user, which is how CTest and the tests that start tintcast run
# them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries and packages of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# The emulator comes with scripts/test (qemu-user-static); without it the
# build leaves out the tests.
find_program(TINTCAST_QEMU qemu-aarch64-static)
if(TINTCAST_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TINTCAST_QEMU}")
endif()

# The architecture the Debian package is for.
set(TINTCAST_DEBIAN_ARCH arm64)
