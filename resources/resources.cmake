# The asset generator: built first, then run by every build to write each asset listed in
# resources/*.assets into the build tree. It only remakes what is missing or whose line changed,
# so an up-to-date tree costs a few milliseconds.
if(NOT CMAKE_CROSSCOMPILING)
    add_subdirectory(${CMAKE_SOURCE_DIR}/resources/generator ${CMAKE_BINARY_DIR}/asset_gen)
    set(_asset_gen asset_gen)
else()
    # The target's programs cannot run here (and under the emulator the generator would take
    # minutes): it is built for the build machine, with its own compiler and libraries, and run
    # from there. The toolchain file is not passed on, so that build is a native one.
    include(ExternalProject)
    set(_asset_gen ${CMAKE_BINARY_DIR}/tools/asset_gen)
    ExternalProject_Add(asset_gen
        SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources/generator
        BINARY_DIR ${CMAKE_BINARY_DIR}/asset_gen
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DASSET_GEN_OUTPUT_DIR=${CMAKE_BINARY_DIR}/tools
                   -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${_asset_gen})
endif()

set(ENG_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
file(GLOB ASSET_MANIFESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.assets)
add_custom_target(assets ALL
    COMMAND ${_asset_gen} ${ENG_ASSET_DIR} ${ASSET_MANIFESTS}
    DEPENDS asset_gen
    COMMENT "Assets up to date in ${ENG_ASSET_DIR}"
    VERBATIM)

# The engine looks for resources in the build's own asset folder unless told otherwise.
target_compile_definitions(engine PRIVATE ENG_ASSET_DIR="${ENG_ASSET_DIR}")
# The programs that load assets are defined after this file is read, so they are tied to the
# assets once the whole directory has been processed.
function(assets_before_consumers)
    foreach(consumer twins unit_tests benchmarks)
        if(TARGET ${consumer})
            add_dependencies(${consumer} assets)
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL assets_before_consumers)
