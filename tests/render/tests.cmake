# The window tests read the window's back buffer themselves, beside the renderer.
target_link_libraries(test_render PRIVATE PkgConfig::EPOXY)

# Counts allocations with the replaced global operator new.
target_sources(test_render PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/alloc/AllocationCounter.cpp)
