# Sources of one feature; paths are relative to src/.
list(APPEND QUORREL_CORE_SOURCES
  tools/ImageLinkHarvest.h tools/ImageLinkHarvest.cpp)
list(APPEND QUORREL_GUI_SOURCES
  tools/ImageLinkPage.h tools/ImageLinkPage.cpp tools/ImageLinkPage.ui)
list(APPEND QUORREL_GUI_RESOURCES ${CMAKE_SOURCE_DIR}/resources/imagelinks.qrc)
