# The asset generator: built first, then run by every build to write each asset listed in
# resources/*.assets into the build tree. It only remakes what is missing or whose line changed,
# so an up-to-date tree costs a few milliseconds.
pkg_check_modules(ASSET_GEN_DEPS REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)

file(GLOB ASSET_GEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/generator/*.cpp)
add_executable(asset_gen ${ASSET_GEN_SOURCES})
target_include_directories(asset_gen PRIVATE ${MP3LAME_INCLUDE_DIR})
target_link_libraries(asset_gen PRIVATE PkgConfig::ASSET_GEN_DEPS ${MP3LAME_LIBRARY} Threads::Threads)
# The generator always runs optimised: it encodes hundreds of files in the debug and asan trees too.
target_compile_options(asset_gen PRIVATE -O2)
set_target_properties(asset_gen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(ENG_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
file(GLOB ASSET_MANIFESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.assets)
add_custom_target(assets ALL
    COMMAND asset_gen ${ENG_ASSET_DIR} ${ASSET_MANIFESTS}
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
