# Help, About, the parameter pictures, the discussion group and the user manual.
target_sources(pluvexa_help PRIVATE
  ManualFile.h ManualFile.cpp
  DiscussionGroup.h DiscussionGroup.cpp)

target_sources(pluvexa_help_ui PRIVATE
  UnitAbout.h UnitAbout.cpp
  UnitMyHint.h UnitMyHint.cpp)

# The join address is handed to the browser as it is: refuse a malformed one at configure
# time (same form as isDiscussionGroupAddress checks).
if(NOT PLUVEXA_QQ_GROUP_URL MATCHES "^http://([a-z0-9-]+\\.)*qq\\.com/wpa/qunwpa\\?idkey=([0-9a-f]+)$")
  message(FATAL_ERROR "PLUVEXA_QQ_GROUP_URL must be http://<host>.qq.com/wpa/qunwpa?idkey=<64 lower-case hex digits>")
endif()
string(LENGTH "${CMAKE_MATCH_2}" _pluvexa_idkey_length)
if(NOT _pluvexa_idkey_length EQUAL 64)
  message(FATAL_ERROR "PLUVEXA_QQ_GROUP_URL: idkey must have 64 hex digits, not ${_pluvexa_idkey_length}")
endif()

# The five parameter pictures: text in data/pictures, rendered black and white at build time.
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/pictures ${CMAKE_BINARY_DIR}/tools/pictures)
set(_pluvexa_picture_heights 273 280 65 130 248) # by tag 1..5; the width is always 385
set(_pluvexa_pictures)
foreach(_tag RANGE 1 5)
  math(EXPR _index "${_tag} - 1")
  list(GET _pluvexa_picture_heights ${_index} _height)
  set(_source ${CMAKE_SOURCE_DIR}/data/pictures/${_tag}.html)
  set(_png ${CMAKE_CURRENT_BINARY_DIR}/pictures/${_tag}.png)
  add_custom_command(
    OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/pictures
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:pluvexa-pictures> --input ${_source} --width 385 --height ${_height} --output ${_png}
    DEPENDS pluvexa-pictures ${_source}
    COMMENT "Rendering parameter picture ${_tag}"
    VERBATIM)
  set_source_files_properties(${_png} PROPERTIES QT_RESOURCE_ALIAS ${_tag}.png GENERATED TRUE)
  list(APPEND _pluvexa_pictures ${_png})
endforeach()
add_custom_target(pluvexa_help_pictures DEPENDS ${_pluvexa_pictures})
add_dependencies(pluvexa_help_ui pluvexa_help_pictures)
qt_add_resources(pluvexa_help_ui help_pictures PREFIX /help/pictures FILES ${_pluvexa_pictures})

# The user manual, typeset at build time and put beside the program (the help command looks
# for "软件说明书*.pdf" in the program's folder).
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/manual ${CMAKE_BINARY_DIR}/tools/manual)
set(PLUVEXA_MANUAL_NAME "软件说明书Ver1.00.pdf")
set(_pluvexa_manual_pdf ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${PLUVEXA_MANUAL_NAME})
file(GLOB _pluvexa_manual_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/docs/manual/*.html ${CMAKE_SOURCE_DIR}/docs/manual/images/*.png)
add_custom_command(
  OUTPUT ${_pluvexa_manual_pdf}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:pluvexa-manual> --input ${CMAKE_SOURCE_DIR}/docs/manual/manual.html
          --output ${_pluvexa_manual_pdf}
  DEPENDS pluvexa-manual ${_pluvexa_manual_sources}
  COMMENT "Typesetting the user manual"
  VERBATIM)
add_custom_target(pluvexa_manual ALL DEPENDS ${_pluvexa_manual_pdf})
# Installed into the same folder as the program, whose install rule uses the same variable.
include(GNUInstallDirs)
install(FILES ${_pluvexa_manual_pdf} DESTINATION ${CMAKE_INSTALL_BINDIR})
