# The browser build's own MD5 (it has no OpenSSL), built here under another namespace so the
# tests can hold it against the desktop's digest.
add_library(cadence_test_portable_md5 OBJECT ${CMAKE_SOURCE_DIR}/platform/net/web/Md5Portable.cpp)
target_include_directories(cadence_test_portable_md5 PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(cadence_test_portable_md5 PRIVATE platform=portable_md5)
target_link_libraries(test_net PRIVATE cadence_test_portable_md5)
