include(${CMAKE_CURRENT_LIST_DIR}/Support.cmake)
