# Cross build for 64-bit ARM (Debian arm64, aarch64) with Debian's cross
# compiler (g++-aarch64-linux-gnu) and the arm64 libraries installed beside
# the machine's own (dpkg --add-architecture arm64; multiarch).
#
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm64.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and CMake packages are looked for in the arm64 folders of the
# multiarch tree (/usr/lib/aarch64-linux-gnu), and pkg-config (which finds
# ncurses) reads the arm64 .pc files, never the machine's own.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# The packaging: the target's objcopy for the installed programs, and the
# package's architecture (dpkg-shlibdeps works out its Depends from the
# arm64 libraries the programs link).
set(OBJCOPY_PROGRAM aarch64-linux-gnu-objcopy CACHE FILEPATH "objcopy for the target's programs")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
