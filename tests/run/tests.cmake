# Whole runs of the built game against a real cadence-cdn on loopback.
target_sources(test_run PRIVATE ${CMAKE_SOURCE_DIR}/tests/net/CdnProcess.cpp)
add_dependencies(test_run cadence cadence-cdn)
if(TARGET cadence_content_songs)
  add_dependencies(test_run cadence_content_songs)
endif()
if(CADENCE_SANITIZE)
  # Sanitized runs are several times slower: a few songs stand for the table there.
  target_compile_definitions(test_run PRIVATE CADENCE_RUN_FEW_SONGS=1)
endif()
