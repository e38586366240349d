# Cross building for 64-bit ARM Linux (the phone's processor) with Debian's cross compiler and the
# arm64 packages installed beside the machine's own (scripts/setup.sh). The arm64 programs and
# tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries, headers and packages of the target only; programs (java, javac, qemu) of the build
# machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The target's Java VM, for the programs that start one and for the Java tests. Only the VM
# library is named: the Java compiler stays the build machine's.
set(JAVA_JVM_LIBRARY /usr/lib/jvm/java-17-openjdk-arm64/lib/server/libjvm.so CACHE FILEPATH "the arm64 Java VM")

# qemu-aarch64 finds the arm64 loader and libraries where the multiarch packages put them. It is
# run WITHOUT -L /usr/aarch64-linux-gnu: that pairs the cross toolchain's loader with the
# multiarch libc, and threaded programs then hang.
find_program(QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64})
