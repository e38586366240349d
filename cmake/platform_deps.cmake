# Link dependencies of the engine's platform layer: settings, audio, particles, skeletons, host.
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(engine PUBLIC nlohmann_json::nlohmann_json)
pkg_check_modules(PLATFORM_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer)
target_link_libraries(engine PUBLIC PkgConfig::PLATFORM_SDL)
