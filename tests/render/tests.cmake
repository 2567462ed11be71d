# The window tests read the window's back buffer themselves, beside the renderer.
target_link_libraries(test_render PRIVATE PkgConfig::EPOXY)
