# Independent implementations of the algorithms, from Debian's packages:
# test oracles and benchmark peers, never linked into the program.
# One interface target, quillsum_peers, carries them all.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PEER_LIBS REQUIRED IMPORTED_TARGET
  botan-2 libcrypto++ libb2 libsodium libxxhash librhash mhash libisal)

# The BLAKE3 team's C implementation, as Debian's librust-blake3-dev ships
# it, with its own assembly paths and dispatch.
file(GLOB BLAKE3_C_DIRS /usr/share/cargo/registry/blake3-*/c)
list(SORT BLAKE3_C_DIRS)
list(POP_BACK BLAKE3_C_DIRS BLAKE3_C_DIR)
if(NOT BLAKE3_C_DIR)
  message(FATAL_ERROR "BLAKE3's C sources not found (Debian package librust-blake3-dev)")
endif()
enable_language(C)
enable_language(ASM)
add_library(blake3_peer STATIC
  ${BLAKE3_C_DIR}/blake3.c ${BLAKE3_C_DIR}/blake3_dispatch.c ${BLAKE3_C_DIR}/blake3_portable.c
  ${BLAKE3_C_DIR}/blake3_sse2_x86-64_unix.S ${BLAKE3_C_DIR}/blake3_sse41_x86-64_unix.S
  ${BLAKE3_C_DIR}/blake3_avx2_x86-64_unix.S ${BLAKE3_C_DIR}/blake3_avx512_x86-64_unix.S)
set_target_properties(blake3_peer PROPERTIES LINKER_LANGUAGE C)
target_include_directories(blake3_peer SYSTEM PUBLIC ${BLAKE3_C_DIR})
target_compile_options(blake3_peer PRIVATE -w)

add_library(quillsum_peers INTERFACE)
target_link_libraries(quillsum_peers INTERFACE
  OpenSSL::Crypto ZLIB::ZLIB PkgConfig::PEER_LIBS blake3_peer)
