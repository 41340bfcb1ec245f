# Each folder's CMakeLists.txt declares its libraries; the *.cmake fragments beside it add
# their sources and tests (one fragment per feature, so features stay apart).
macro(pluvexa_include_parts)
  file(GLOB _pluvexa_parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _pluvexa_parts)
  foreach(_part IN LISTS _pluvexa_parts)
    include(${_part})
  endforeach()
endmacro()
