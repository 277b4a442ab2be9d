# Cross build for arm64 (64-bit ARM) with Debian's aarch64-linux-gnu toolchain.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TINTCAST_CROSS_TRIPLET aarch64-linux-gnu)
set(TINTCAST_CROSS_QEMU qemu-aarch64-static)
# The architecture the Debian package is for.
set(TINTCAST_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
