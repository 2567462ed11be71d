# Counts allocations with the replaced global operator new.
target_sources(test_frame PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/alloc/AllocationCounter.cpp)
