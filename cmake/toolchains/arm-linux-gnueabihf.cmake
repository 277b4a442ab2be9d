# Cross build for armhf (32-bit ARM) with Debian's arm-linux-gnueabihf toolchain.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TINTCAST_CROSS_TRIPLET arm-linux-gnueabihf)
set(TINTCAST_CROSS_QEMU qemu-arm-static)
# The architecture the Debian package is for.
set(TINTCAST_DEBIAN_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# GCC notes at every std::vector iterator passed by value that its passing
# changed in GCC 7.1; everything here is compiled by one GCC, so it is noise.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
