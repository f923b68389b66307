# One helper registers every test executable.
#
#   quintara_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [DATABASE] [WINDOW])
#
# DATABASE: the executable is registered once per engine ("<name>[sqlite]" and
#           "<name>[postgres]"); the engine reaches the test through QUINTARA_TEST_ENGINE.
# WINDOW:   the test drives real widgets, headless (QT_QPA_PLATFORM=offscreen).
find_package(GTest REQUIRED)

option(QUINTARA_TEST_POSTGRES "Also run the database tests on PostgreSQL" ON)

function(quintara_add_test)
  cmake_parse_arguments(T "DATABASE;WINDOW" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  quintara_strict(${T_NAME})
  if(T_WINDOW)
    set(support quintara_test_main_widgets)
  else()
    set(support quintara_test_main)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${support} ${T_LIBS} GTest::gtest GTest::gmock)
  set(env "QT_QPA_PLATFORM=offscreen")
  if(T_DATABASE)
    set(engines sqlite)
    if(QUINTARA_TEST_POSTGRES)
      list(APPEND engines postgres)
    endif()
    foreach(engine IN LISTS engines)
      add_test(NAME "${T_NAME}[${engine}]" COMMAND ${T_NAME})
      set_tests_properties("${T_NAME}[${engine}]" PROPERTIES
        ENVIRONMENT "${env};QUINTARA_TEST_ENGINE=${engine}"
        LABELS "database;${engine}")
    endforeach()
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()
