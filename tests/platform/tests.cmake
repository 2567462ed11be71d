# The store tests build damaged and foreign databases with SQLite itself.
target_link_libraries(test_platform PRIVATE PkgConfig::SQLITE)
# The layer check runs as a CMake script over the real tree and over small fixture trees.
target_compile_definitions(test_platform PRIVATE CADENCE_CMAKE_COMMAND="${CMAKE_COMMAND}")
