# Cross build for 32-bit ARM with hardware floating point (Debian armhf,
# ARMv7) with Debian's cross compiler (g++-arm-linux-gnueabihf) and the armhf
# libraries installed beside the machine's own (dpkg --add-architecture
# armhf; multiarch).
#
#   cmake -S . -B build-armhf -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# 64-bit file offsets and times, as on a 64-bit target. Without them
# readdir and stat fail (EOVERFLOW) on a folder offset, inode number, size or
# time that does not fit 32 bits; under qemu-arm on a 64-bit machine every
# ext4 folder has such offsets, and a run ends with error 57 right after
# reading the first. The project sets them for any 32-bit target; here they
# reach GoogleTest too, built with this file, so that the tests and the code
# agree on off_t and time_t.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")

# Libraries and CMake packages are looked for in the armhf folders of the
# multiarch tree (/usr/lib/arm-linux-gnueabihf), and pkg-config (which finds
# ncurses) reads the armhf .pc files, never the machine's own.
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)

# The packaging: the target's objcopy for the installed programs, and the
# package's architecture (dpkg-shlibdeps works out its Depends from the
# armhf libraries the programs link).
set(OBJCOPY_PROGRAM arm-linux-gnueabihf-objcopy CACHE FILEPATH "objcopy for the target's programs")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
