# Sources of one feature; paths are relative to src/.
list(APPEND QUORREL_CORE_SOURCES)
list(APPEND QUORREL_GUI_SOURCES)
