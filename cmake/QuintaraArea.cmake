# One area of the program: a library of rules and data access (Qt Core and Sql only,
# sources in the area folder and its schema/ folder) and, when the area has windows, a
# library of windows on top of it (sources in ui/).
#
#   quintara_area(<area> [DEPENDS <other area libraries...>])
#
# gives the targets quintara_<area> and, when ui/ holds sources, quintara_<area>_ui.
function(quintara_area area)
  cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
  file(GLOB core_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/schema/*.cpp)
  if(NOT core_sources)
    return() # an area with nothing built yet
  endif()
  add_library(quintara_${area} STATIC ${core_sources})
  quintara_target(quintara_${area} core)
  target_link_libraries(quintara_${area} PUBLIC quintara_platform_core ${A_DEPENDS})

  file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  if(ui_sources)
    add_library(quintara_${area}_ui STATIC ${ui_sources})
    quintara_target(quintara_${area}_ui widgets)
    target_link_libraries(quintara_${area}_ui PUBLIC quintara_${area} quintara_common_ui quintara_platform_widgets)
  endif()
endfunction()
