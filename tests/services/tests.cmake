# The analytics tests run on the save tests' data folder and store.
target_sources(test_services PRIVATE ${CMAKE_SOURCE_DIR}/tests/save/SaveFixture.cpp)
