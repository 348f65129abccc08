include(${CMAKE_CURRENT_LIST_DIR}/CategoryExports.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/MyLinks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Share.cmake)
