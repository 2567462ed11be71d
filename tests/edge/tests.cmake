# The content server's behaviour, the same against both servers: cadence-cdn and nginx with
# deploy/nginx/ (scripts/serve). Each server is a CTest fixture that starts it before the
# suite and stops it after; both serve one song folder with one key (tests/edge/servers).
find_package(CURL REQUIRED)
target_sources(test_edge PRIVATE ${CMAKE_SOURCE_DIR}/tests/net/CdnProcess.cpp)
target_link_libraries(test_edge PRIVATE CURL::libcurl)
add_dependencies(test_edge cadence cadence-cdn)
if(TARGET cadence_content_songs)
  add_dependencies(test_edge cadence_content_songs)
endif()

set(edge_dir ${CMAKE_BINARY_DIR}/edge)
set(edge_servers ${CMAKE_SOURCE_DIR}/tests/edge/servers)
add_test(NAME edge.content COMMAND ${edge_servers} content ${edge_dir} ${CADENCE_GEN_DIR})
add_test(NAME edge.cdn.start COMMAND ${edge_servers} start-cdn ${edge_dir} $<TARGET_FILE:cadence-cdn>)
add_test(NAME edge.cdn.stop COMMAND ${edge_servers} stop-cdn ${edge_dir})
add_test(NAME edge.nginx.start COMMAND ${edge_servers} start-nginx ${edge_dir} ${CMAKE_BINARY_DIR})
add_test(NAME edge.nginx.stop COMMAND ${edge_servers} stop-nginx ${edge_dir})
set_tests_properties(edge.content PROPERTIES FIXTURES_SETUP edge_content LABELS edge)
# Each server has its own start and stop; both belong to the one fixture the suite needs (the
# test discovery passes a single fixture name through).
foreach(server cdn nginx)
  set_tests_properties(edge.${server}.start PROPERTIES FIXTURES_SETUP edge_servers FIXTURES_REQUIRED edge_content
                       LABELS edge)
  set_tests_properties(edge.${server}.stop PROPERTIES FIXTURES_CLEANUP edge_servers LABELS edge)
endforeach()
list(APPEND CADENCE_TEST_PROPERTIES FIXTURES_REQUIRED edge_servers)
