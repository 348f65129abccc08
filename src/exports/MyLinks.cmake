# Sources of one feature; paths are relative to src/.
list(APPEND QUORREL_CORE_SOURCES
  exports/MyLinksExport.h exports/MyLinksExport.cpp
  exports/MyLinksWorker.h exports/MyLinksWorker.cpp)
list(APPEND QUORREL_GUI_SOURCES
  exports/MyLinksPage.h exports/MyLinksPage.cpp exports/MyLinksPage.ui)
list(APPEND QUORREL_GUI_RESOURCES ${CMAKE_SOURCE_DIR}/resources/mylinks.qrc)

# The carried page template: after editing resources/mylinks/MyLink.html, build mylinks_template to
# renew the packed item beside it (a test fails while the two differ).
add_executable(mylinks_pack EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/MyLinksPack.cpp)
target_link_libraries(mylinks_pack PRIVATE quorrel_core)
add_custom_target(mylinks_template
  COMMAND mylinks_pack ${CMAKE_SOURCE_DIR}/resources/mylinks/MyLink.html ${CMAKE_SOURCE_DIR}/resources/mylinks/MyLink.bin
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/mylinks/MyLink.html
  COMMENT "Packing the My Links template")
