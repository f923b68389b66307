# How every target of ours is compiled: strict warnings, precompiled headers and unity
# batches.
#
#   quintara_target(<target> <kind>)
#
# <kind> names the precompiled header the target shares: core (Qt Core and Sql, the
# standard library), widgets (core plus Qt Widgets), test (core plus GoogleTest) or
# test_widgets (widgets plus GoogleTest). One hidden target per kind builds the
# header once; every target of that kind reuses it, so the kinds must not mix link
# interfaces that change the compile flags (each kind's owner links what its users link).

option(QUINTARA_PRECOMPILED_HEADERS "Share precompiled Qt and standard headers across the targets" ON)
option(QUINTARA_UNITY_BUILD "Compile each target's sources in unity batches (fewer, larger objects)" OFF)
set(QUINTARA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

# GNU gold (binutils) links the many test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold QUINTARA_GOLD_LINKS)
if(QUINTARA_GOLD_LINKS AND NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-fuse-ld=")
  add_link_options(-fuse-ld=gold)
endif()

# ccache hits with precompiled headers only when it may ignore their defines and time macros.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

set(quintara_pch_core
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QObject> <QRegularExpression>
  <QSqlDatabase> <QSqlError> <QSqlQuery> <QString> <QStringList> <QTemporaryDir> <QTime> <QUrl> <QVariant>
  <algorithm> <array> <functional> <map> <memory> <mutex> <optional> <stdexcept> <string> <utility> <vector>)
set(quintara_pch_widgets ${quintara_pch_core}
  <QApplication> <QCheckBox> <QComboBox> <QFormLayout> <QFrame> <QGridLayout> <QGroupBox> <QHBoxLayout>
  <QLabel> <QLineEdit> <QMdiArea> <QMdiSubWindow> <QPlainTextEdit> <QPushButton> <QRadioButton> <QStyle>
  <QTabWidget> <QVBoxLayout> <QWidget>)
set(quintara_pch_test ${quintara_pch_core} <gtest/gtest.h>)
# Qt Test stays out: its header changes with the Qt modules a test links.
set(quintara_pch_test_widgets ${quintara_pch_widgets} <gtest/gtest.h>)

# Every target of ours compiles with the same strict warnings.
function(quintara_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# The hidden target that builds the precompiled header of one kind.
function(quintara_pch_owner kind)
  set(owner quintara_pch_${kind})
  if(TARGET ${owner})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/quintara_pch/${kind}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Builds the shared precompiled header.\n")
  endif()
  add_library(${owner} OBJECT ${source})
  quintara_strict(${owner})
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  set(libraries Qt6::Core Qt6::Sql)
  if(kind MATCHES "widgets")
    list(APPEND libraries Qt6::Gui Qt6::Widgets)
  endif()
  if(kind MATCHES "test")
    list(APPEND libraries GTest::gtest)
  endif()
  target_link_libraries(${owner} PRIVATE ${libraries})
  target_precompile_headers(${owner} PRIVATE ${quintara_pch_${kind}})
endfunction()

# Every batched target's sources, one "<target>\t<source>" line each, for the test that no two
# sources of one target share a file-local name (tests/unity): written once all targets exist.
set(QUINTARA_TARGET_SOURCES ${CMAKE_BINARY_DIR}/quintara_target_sources.txt)
function(quintara_write_target_sources)
  get_property(targets GLOBAL PROPERTY QUINTARA_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
      get_source_file_property(alone ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(NOT alone)
        string(APPEND lines "${target}\t${path}\n")
      endif()
    endforeach()
  endforeach()
  set(written "")
  if(EXISTS ${QUINTARA_TARGET_SOURCES})
    file(READ ${QUINTARA_TARGET_SOURCES} written)
  endif()
  if(NOT written STREQUAL lines)
    file(WRITE ${QUINTARA_TARGET_SOURCES} "${lines}")
  endif()
endfunction()

function(quintara_target target kind)
  if(NOT kind MATCHES "^(core|widgets|test|test_widgets)$")
    message(FATAL_ERROR "quintara_target(${target}): unknown kind ${kind}")
  endif()
  quintara_strict(${target})
  get_property(listing GLOBAL PROPERTY QUINTARA_TARGETS SET)
  if(NOT listing)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quintara_write_target_sources)
  endif()
  set_property(GLOBAL APPEND PROPERTY QUINTARA_TARGETS ${target})
  if(QUINTARA_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUINTARA_UNITY_BATCH_SIZE})
    # In a batch every source is an included file, so GCC takes a test fixture or helper class
    # in a source's anonymous namespace for one declared in a header (-Wsubobject-linkage).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(QUINTARA_PRECOMPILED_HEADERS)
    quintara_pch_owner(${kind})
    target_precompile_headers(${target} REUSE_FROM quintara_pch_${kind})
    # Outside the window libraries the moc file is all but always empty: loading the
    # precompiled header for it costs a second, the file alone nothing.
    if(NOT kind STREQUAL "widgets")
      set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
endfunction()
