# Link dependencies of the engine's platform layer: settings, audio, particles, skeletons, host.
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(engine PUBLIC nlohmann_json::nlohmann_json)
