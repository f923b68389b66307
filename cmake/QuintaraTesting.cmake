# One helper registers every test executable. Each area has at most one executable per
# kind, named after the area and the kind:
#   <area>_test            rules and files: no database, no window
#   <area>_db_test         DATABASE
#   <area>_window_test     WINDOW
#   <area>_db_window_test  DATABASE WINDOW
# A new test source joins the list of its area and kind.
#
#   quintara_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [DATABASE] [WINDOW]
#                     [SLICES <n> | NAMED_SLICES <slices...>] [DEFINITIONS <NAME=value...>] [INCLUDES <folders...>])
#
# DATABASE: the executable is registered once per engine ("<name>[sqlite]" and
#           "<name>[postgres]"); the engine reaches the test through QUINTARA_TEST_ENGINE.
# WINDOW:   the test drives real widgets, headless (QT_QPA_PLATFORM=offscreen).
# SLICES:   a long walk cut into n slices, one entry each ("<name>/k", k from 0), each told its
#           slice through QUINTARA_TEST_SLICE ("k/n"), so each entry stays short.
# NAMED_SLICES: a long test cut into named slices that run side by side ("<name>.<slice>"), the
#           slice reaching it through QUINTARA_TEST_SLICE.
find_package(GTest REQUIRED)

option(QUINTARA_TEST_POSTGRES "Also run the database tests on PostgreSQL" ON)

function(quintara_add_test)
  cmake_parse_arguments(T "DATABASE;WINDOW" "NAME;SLICES" "SOURCES;LIBS;DEFINITIONS;INCLUDES;NAMED_SLICES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_WINDOW)
    set(support quintara_test_main_widgets)
    quintara_target(${T_NAME} test_widgets)
  else()
    set(support quintara_test_main)
    quintara_target(${T_NAME} test)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${support} ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_DEFINITIONS)
    target_compile_definitions(${T_NAME} PRIVATE ${T_DEFINITIONS})
  endif()
  if(T_INCLUDES)
    target_include_directories(${T_NAME} PRIVATE ${T_INCLUDES})
  endif()

  set(engines none)
  if(T_DATABASE)
    set(engines sqlite)
    if(QUINTARA_TEST_POSTGRES)
      list(APPEND engines postgres)
    endif()
  endif()
  set(slices "")
  if(T_SLICES)
    math(EXPR last "${T_SLICES} - 1")
    foreach(slice RANGE ${last})
      list(APPEND slices ${slice})
    endforeach()
  elseif(T_NAMED_SLICES)
    set(slices ${T_NAMED_SLICES})
  else()
    set(slices whole)
  endif()
  foreach(engine IN LISTS engines)
  foreach(slice IN LISTS slices)
    set(name ${T_NAME})
    set(env "QT_QPA_PLATFORM=offscreen")
    if(T_SLICES)
      set(name "${T_NAME}/${slice}")
      list(APPEND env "QUINTARA_TEST_SLICE=${slice}/${T_SLICES}")
    elseif(T_NAMED_SLICES)
      set(name "${T_NAME}.${slice}")
      list(APPEND env "QUINTARA_TEST_SLICE=${slice}")
    endif()
    if(NOT engine STREQUAL "none")
      set(name "${name}[${engine}]")
      list(APPEND env "QUINTARA_TEST_ENGINE=${engine}")
    endif()
    # From the build folder: under ccache with a base folder, __FILE__ is relative to it.
    add_test(NAME ${name} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    if(NOT engine STREQUAL "none")
      set_tests_properties(${name} PROPERTIES LABELS "database;${engine}")
    endif()
    # A first run (no timings kept yet) starts the longest kinds first, so that the short
    # ones fill the end: on PostgreSQL a test program takes about three times as long.
    set(cost 1)
    if(engine STREQUAL "postgres")
      set(cost 10)
    elseif(engine STREQUAL "sqlite")
      set(cost 3)
    endif()
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endforeach()
  endforeach()
endfunction()
