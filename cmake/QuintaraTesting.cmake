# One helper registers every test executable. Each area has at most one executable per
# kind, named after the area and the kind:
#   <area>_test            rules and files: no database, no window
#   <area>_db_test         DATABASE
#   <area>_window_test     WINDOW
#   <area>_db_window_test  DATABASE WINDOW
# A new test source joins the list of its area and kind.
#
#   quintara_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [DATABASE] [WINDOW]
#                     [PARTS <n> | NAMED_PARTS <parts...>] [DEFINITIONS <NAME=value...>] [INCLUDES <folders...>])
#
# DATABASE: the executable is registered once per engine ("<name>[sqlite]" and
#           "<name>[postgres]"); the engine reaches the test through QUINTARA_TEST_ENGINE.
# WINDOW:   the test drives real widgets, headless (QT_QPA_PLATFORM=offscreen).
# PARTS:    a long walk split into n entries ("<name>/k", k from 0), each told its part through
#           QUINTARA_TEST_PART ("k/n"), so each entry stays short.
# NAMED_PARTS: a long test split into named parts that run side by side ("<name>.<part>"), the
#           part reaching it through QUINTARA_TEST_PART.
find_package(GTest REQUIRED)

option(QUINTARA_TEST_POSTGRES "Also run the database tests on PostgreSQL" ON)

function(quintara_add_test)
  cmake_parse_arguments(T "DATABASE;WINDOW" "NAME;PARTS" "SOURCES;LIBS;DEFINITIONS;INCLUDES;NAMED_PARTS" ${ARGN})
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
  set(parts "")
  if(T_PARTS)
    math(EXPR last "${T_PARTS} - 1")
    foreach(part RANGE ${last})
      list(APPEND parts ${part})
    endforeach()
  elseif(T_NAMED_PARTS)
    set(parts ${T_NAMED_PARTS})
  else()
    set(parts whole)
  endif()
  foreach(engine IN LISTS engines)
  foreach(part IN LISTS parts)
    set(name ${T_NAME})
    set(env "QT_QPA_PLATFORM=offscreen")
    if(T_PARTS)
      set(name "${T_NAME}/${part}")
      list(APPEND env "QUINTARA_TEST_PART=${part}/${T_PARTS}")
    elseif(T_NAMED_PARTS)
      set(name "${T_NAME}.${part}")
      list(APPEND env "QUINTARA_TEST_PART=${part}")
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
