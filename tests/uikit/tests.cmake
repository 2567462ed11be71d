# The gallery picture test draws the widget gallery with the preview tool.
if(TARGET cadence-preview)
  add_dependencies(test_uikit cadence-preview)
endif()
