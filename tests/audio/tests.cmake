# The browser's output timeline is plain C++: its rules are tested here, on the desktop.
target_sources(test_audio PRIVATE ${CMAKE_SOURCE_DIR}/platform/audio/web/OutputTimeline.cpp)
