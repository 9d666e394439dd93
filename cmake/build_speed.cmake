# What keeps a cold build short on a machine of two cores: the most used headers parsed
# once, a fast linker, a compiler cache where one is installed, and no more debug
# information than a failure report needs. None of it changes what the program does.
# Included before project(), so the default flags below are the ones project() takes.

# Debug information: -g1 (functions and lines: enough for a backtrace with file and line)
# in the RelWithDebInfo build the test script makes. A Debug build keeps full information
# for the debugger (README). Both are only defaults: a -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=...
# on the command line wins. Set as cache entries: project() appends its own "-O2 -g" to an
# *_INIT value, and that later -g would win over -g1.
# A build folder configured before keeps that doubled value in its cache; it is put right.
foreach(_lang C CXX)
  set(_force)
  if(CMAKE_${_lang}_FLAGS_RELWITHDEBINFO STREQUAL "-O2 -g1 -DNDEBUG -O2 -g -DNDEBUG")
    set(_force FORCE)
  endif()
  set(CMAKE_${_lang}_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING
      "Flags used by the ${_lang} compiler during RelWithDebInfo builds." ${_force})
endforeach()

# The libraries' and programs' files are compiled eight to a unit (CMake's unity build): a
# unit of eight parses the headers and compiles the inline functions and templates they
# share once, where eight units did it eight times. A file whose anonymous-namespace or
# static helpers share a name with a neighbour's makes its unit fail with "redefinition of
# ..." or an ambiguous name: it is listed here, by its path under src/, and compiled alone.
# -DZORVAN_UNITY_LIBRARIES=OFF compiles every file alone. The test programs have their own
# option and list (tests/CMakeLists.txt).
option(ZORVAN_UNITY_LIBRARIES "Compile the libraries' and programs' files several to a unit" ON)
set(CMAKE_UNITY_BUILD ${ZORVAN_UNITY_LIBRARIES})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
set(ZORVAN_OWN_UNITS
  core/accounts/owner_statements.cpp
  core/accounts/participation.cpp
  core/contracts/lookups_contracts.cpp
  core/contracts/person_relations.cpp
  core/lookups/lookups_addresses.cpp
  core/lookups/lookups_people.cpp
  core/lookups/lookups_properties.cpp
  people/record/people_data_module.cpp
  people/record/person_record.cpp
  people/reports/people_list_reports.cpp
  people/reports/registration_form_report.cpp
  people/reservations/reservation_search.cpp
  people/tenants/tenant_details.cpp
  people/visitors/visitor_search.cpp
  platform/files/safe_writer.cpp
  platform/net/smtp_client.cpp
  sync/extract_movements.cpp
  sync/extract_people.cpp
  sync/extract_properties.cpp
  sync/update_window.cpp
  tools/zorvan_db/scale_generator.cpp
)
foreach(_f ${ZORVAN_OWN_UNITS})
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src/${_f})
    message(WARNING "src/${_f}, listed to be compiled alone, does not exist")
  endif()
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/${_f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()

option(ZORVAN_PRECOMPILED_HEADERS "Parse the most used headers once per group of targets" ON)

# The compiler cache and the linker, once the compilers are known.
macro(zorvan_build_tools)
  # A target's moc step reads only sources, so it need not wait until the libraries the
  # target links are built: the test programs' moc steps run while the libraries compile.
  set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
  find_program(CCACHE_PROGRAM ccache)
  if(CCACHE_PROGRAM)
    # ccache caches units built on a precompiled header only when told that the header's
    # macros and time stamps may be trusted, and when the compiler names the header it read.
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
    if(ZORVAN_PRECOMPILED_HEADERS)
      add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
    endif()
  endif()
  # mold links a test program in a fraction of the time of the default linker; lld where
  # mold is missing.
  find_program(MOLD_PROGRAM mold)
  find_program(LLD_PROGRAM ld.lld)
  if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
  elseif(LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endmacro()

# Headers parsed once: Qt's, the standard library's and, for the tests, GoogleTest's that
# most units include. A target reuses the precompiled header of its group only when its
# compile flags match the group's; the test programs form their own group.
set(ZORVAN_PCH_HEADERS
  <QApplication> <QByteArray> <QCheckBox> <QComboBox> <QCoreApplication> <QDate> <QDateTime>
  <QDialog> <QDir> <QFile> <QFileInfo> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHash>
  <QHeaderView> <QLabel> <QLineEdit> <QList> <QMenu> <QPointer> <QPushButton> <QRadioButton>
  <QRegularExpression> <QSet> <QSqlDatabase> <QSqlQuery> <QString> <QStringList> <QStyle>
  <QTabWidget> <QTableView> <QTimer> <QToolButton> <QTreeWidget> <QVBoxLayout> <QVariant>
  <QVector> <QWidget>
  <algorithm> <functional> <map> <memory> <optional> <stdexcept> <vector>)
set(ZORVAN_TEST_PCH_HEADERS ${ZORVAN_PCH_HEADERS} <QTest> <QSignalSpy> <gtest/gtest.h> <gmock/gmock.h>)

# zorvan_pch_group(zorvan_pch "Qt6::Widgets;..." headers...): an object library that only
# holds a precompiled header made with the flags the given libraries give.
function(zorvan_pch_group name libraries)
  if(NOT ZORVAN_PRECOMPILED_HEADERS)
    return()
  endif()
  set(_src ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${_src})
    file(WRITE ${_src} "// The precompiled header's own unit.\n")
  endif()
  add_library(${name} OBJECT ${_src})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${libraries})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# Every library and program of this directory with C++ sources reuses the group's header.
function(zorvan_use_pch_group name)
  if(NOT ZORVAN_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_t STREQUAL name OR NOT _type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    target_precompile_headers(${_t} REUSE_FROM ${name})
    if(_type STREQUAL "EXECUTABLE")
      zorvan_plain_moc_unit(${_t})
    endif()
  endforeach()
endfunction()

# The unit that gathers a target's moc output is empty for the programs and the tests'
# support library (their classes with signals live in the libraries), yet with the group's precompiled
# header it costs as much as loading that header, seconds each. Such a target's moc unit is
# compiled without it; should a test header gain a Q_OBJECT it still builds, only slower.
function(zorvan_plain_moc_unit target)
  if(ZORVAN_PRECOMPILED_HEADERS)
    get_target_property(_bin ${target} BINARY_DIR)
    set_source_files_properties(${_bin}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# AutoMoc costs a target a moc step and a moc unit to compile even when none of its files
# declares a class with signals (most test programs, the tools, the benchmarks). A target of
# this directory keeps AutoMoc only where one of its files has Q_OBJECT, Q_GADGET or
# Q_NAMESPACE. The files are read at configure time: a file that gains one of these later
# needs a new configure (`cmake build`, or a touch of the CMakeLists.txt) before it links.
function(zorvan_moc_only_where_needed)
  get_property(_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    get_target_property(_automoc ${_t} AUTOMOC)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$" OR NOT _automoc)
      continue()
    endif()
    get_target_property(_sources ${_t} SOURCES)
    get_target_property(_dir ${_t} SOURCE_DIR)
    set(_needs OFF)
    foreach(_s ${_sources})
      if(NOT _s MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${_s})
        set(_s ${_dir}/${_s})
      endif()
      if(EXISTS ${_s})
        file(STRINGS ${_s} _hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(_hit)
          set(_needs ON)
          break()
        endif()
      endif()
    endforeach()
    if(NOT _needs)
      set_target_properties(${_t} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()
