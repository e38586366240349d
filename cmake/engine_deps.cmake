# SDL2 draws, reads images and writes PNG and JPEG for the engine.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
target_link_libraries(engine PUBLIC PkgConfig::SDL2)
