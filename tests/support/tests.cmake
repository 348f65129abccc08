# tests of src/support
include(${CMAKE_CURRENT_LIST_DIR}/Support.cmake)
