# The store tests build damaged and foreign databases with SQLite itself.
target_link_libraries(test_platform PRIVATE PkgConfig::SQLITE)
