# Build conventions shared by every target.
include(GNUInstallDirs)

# The installed tree: the program in bin/, our own shared libraries in a folder of their own below
# the library folder (found through the program's run path, never on the system's library path)
# and the package's files in share/lumivapro, found from the program's location.
set(LUMIVA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/lumivapro)
set(LUMIVA_INSTALL_PACKAGEDIR ${CMAKE_INSTALL_DATADIR}/lumivapro)
file(RELATIVE_PATH LUMIVA_LIBDIR_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/lumivapro)
file(RELATIVE_PATH LUMIVA_PACKAGEDIR_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/lumivapro)

# A "Test" configuration: optimised like a release, with assertions kept and no debug info,
# so the suite builds and runs quickly.
# project() has already cached empty flags for this unknown configuration, hence FORCE.
set(CMAKE_C_FLAGS_TEST "-O2" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_TEST "-O2" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_TEST "" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_TEST "" CACHE STRING "" FORCE)

find_program(LUMIVA_CCACHE ccache)
if(LUMIVA_CCACHE)
  # Precompiled headers need these relaxations to be cacheable.
  set(launcher ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" ${LUMIVA_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

set(LUMIVA_PCH_STD ${CMAKE_CURRENT_LIST_DIR}/pch/std.h)
set(LUMIVA_PCH_TEST ${CMAKE_CURRENT_LIST_DIR}/pch/test.h)

# Flags every target shares; -pthread too, since some libraries' flags bring it and a precompiled
# header is only reused under the same predefined macros.
function(lumiva_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -pthread $<$<BOOL:${LUMIVA_WERROR}>:-Werror>)
  # In a unity build every source is an included file, and GCC takes a class there that uses a
  # file's private type (a coroutine's frame does whenever a local has one) for a class in a header.
  # Builds one file at a time (the dev preset) keep the warning.
  target_compile_options(${target} PRIVATE
    $<$<AND:$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>,$<COMPILE_LANGUAGE:CXX>>:-Wno-subobject-linkage>)
  if(LUMIVA_CCACHE)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
  # __FILE__ names a source from the checkout's root: a unity build includes its sources by their
  # full paths, and a path of the checkout in the object keeps a fresh clone from the compiler cache
  # (which leaves this option out of what it compares).
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
endfunction()

# The precompiled headers are built once each and reused by every target of their kind: libraries
# (position-independent) and test programs (the compiler's default position-independent
# executables), so the two kinds never share one.
if(NOT TARGET lumiva_pch_library)
  add_library(lumiva_pch_library OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/pch.cpp)
  lumiva_warnings(lumiva_pch_library)
  target_precompile_headers(lumiva_pch_library PRIVATE ${LUMIVA_PCH_STD})
endif()

function(lumiva_test_pch_host)
  if(NOT TARGET lumiva_pch_test)
    add_library(lumiva_pch_test OBJECT ${LUMIVA_PCH_DIR}/pch.cpp)
    set_target_properties(lumiva_pch_test PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    lumiva_warnings(lumiva_pch_test)
    target_link_libraries(lumiva_pch_test PRIVATE GTest::gmock GTest::gtest)
    target_precompile_headers(lumiva_pch_test PRIVATE ${LUMIVA_PCH_TEST})
  endif()
endfunction()
set(LUMIVA_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

# Warnings, the source root on the include path and a precompiled header.
function(lumiva_target_defaults target)
  cmake_parse_arguments(D "TEST" "" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY LUMIVA_TARGETS ${target})
  lumiva_warnings(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(D_TEST)
    lumiva_test_pch_host()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_precompile_headers(${target} REUSE_FROM lumiva_pch_test)
  else()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_precompile_headers(${target} PRIVATE ${LUMIVA_PCH_STD})
    else()
      target_precompile_headers(${target} REUSE_FROM lumiva_pch_library)
    endif()
  endif()
endfunction()

# The sources of a folder: every .cpp below the calling folder, less the EXCLUDE names (relative to
# it; a folder's name leaves out everything below it). Globs in every folder, so that work done
# side by side adds files without editing one list.
function(lumiva_glob_sources out)
  cmake_parse_arguments(G "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(name ${G_EXCLUDE})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${name})
      file(GLOB_RECURSE below CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
      list(REMOVE_ITEM sources ${below})
    else()
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A shared library of ours, installed beside its peers, where they find each other.
function(lumiva_shared_library target)
  add_library(${target} SHARED ${ARGN})
  lumiva_target_defaults(${target})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} LIBRARY DESTINATION ${LUMIVA_INSTALL_LIBDIR} NAMELINK_SKIP)
endfunction()

# A platform module: every source of its folder in one shared library (EXCLUDE as for
# lumiva_glob_sources). Process-wide state (the clock, the configuration, the type registry) lives
# in exactly one library, so it exists once per process whatever links it and in whatever order;
# every registration in it is always linked.
function(lumiva_platform_library target)
  lumiva_glob_sources(sources ${ARGN})
  lumiva_shared_library(${target} ${sources})
  # Nothing reads the <target>_EXPORTS macro; without it the objects compile as they did in static
  # libraries and the compiler cache keeps serving them.
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
endfunction()

# A static library of ours (a subsystem below or inside the application layer). Programs link it
# whole (see lumiva_link_whole), so a type registered by a static initialiser in a file that
# nothing else uses is still there to be found by name.
function(lumiva_static_library target)
  add_library(${target} STATIC ${ARGN})
  lumiva_target_defaults(${target})
  set_property(GLOBAL APPEND PROPERTY LUMIVA_STATIC_LIBRARIES ${target})
endfunction()

# An application-layer library: linked into LumivaPro together with its peers.
function(lumiva_app_library target)
  lumiva_static_library(${target} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY LUMIVA_APP_LIBRARIES ${target})
endfunction()

# Every program that links one of our static libraries, directly or not, takes all of its objects,
# and loads every shared library it links. Run once at the end of the top-level list, when every
# library and program exists.
function(lumiva_link_whole)
  get_property(libraries GLOBAL PROPERTY LUMIVA_STATIC_LIBRARIES)
  get_property(programs GLOBAL PROPERTY LUMIVA_PROGRAMS)
  foreach(program ${programs})
    # A shared library it links is loaded even when nothing names one of its symbols: its types
    # register themselves when it loads, and markup finds them by name only.
    target_link_options(${program} PRIVATE LINKER:--no-as-needed)
    foreach(library ${libraries})
      set_property(TARGET ${program} PROPERTY LINK_LIBRARY_OVERRIDE_${library} WHOLE_ARCHIVE)
    endforeach()
  endforeach()
endfunction()

# Unity builds (CMAKE_UNITY_BUILD, set by the presets) compile a folder's sources a few at a time in
# one translation unit. A file that changes how the compiler reads what follows it must stay alone:
# X11's headers define macros (None, Bool, Status) that clash with our names, and a file-wide
# instruction-set target would reach the next file's code. Files with options of their own are
# always compiled alone. Run once at the end of the top-level list, when every target exists.
function(lumiva_keep_unity_safe)
  get_property(targets GLOBAL PROPERTY LUMIVA_TARGETS)
  foreach(target ${targets})
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity)
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} OUTPUT_VARIABLE path)
      if(NOT EXISTS ${path})
        continue()
      endif()
      file(STRINGS ${path} alone LIMIT_COUNT 1
           REGEX "^#(include <(X11/|gdk/gdkx\\.h)|pragma GCC (target|optimize))")
      if(alone)
        set_property(SOURCE ${path} TARGET_DIRECTORY ${target} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

# Every CTest entry has a label and a time-out, so that a hung test fails on its own instead of
# stopping the run. Nothing in a test waits on real time; the default is far above any test's need.
set(LUMIVA_TEST_TIMEOUT 300)
function(lumiva_test_properties name)
  cmake_parse_arguments(P "" "LABEL;TIMEOUT" "" ${ARGN})
  if(NOT P_TIMEOUT)
    set(P_TIMEOUT ${LUMIVA_TEST_TIMEOUT})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${P_LABEL} TIMEOUT ${P_TIMEOUT})
endfunction()

# The test executable test_<name>, without a CTest entry: for a program whose entries are made by hand.
function(lumiva_add_test_program name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(test_${name} ${T_SOURCES})
  lumiva_target_defaults(test_${name} TEST)
  set_property(GLOBAL APPEND PROPERTY LUMIVA_PROGRAMS test_${name})
  lumiva_test_links()
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} lumiva_test_support GTest::gmock GTest::gtest)
endfunction()

# What tests read from the checkout is reached through links beside their programs, made when the
# build is configured: "source" to the checkout's root and "golden" to the folder's golden pictures.
# A path of the checkout compiled into a test would make every fresh clone miss the compiler cache.
function(lumiva_test_links)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/source SYMBOLIC)
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/golden)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/golden ${CMAKE_CURRENT_BINARY_DIR}/golden SYMBOLIC)
  endif()
endfunction()

# A link to the program beside a test program that starts it.
function(lumiva_test_starts_program target)
  add_dependencies(${target} LumivaPro)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:LumivaPro> $<TARGET_FILE_DIR:${target}>/LumivaPro
    VERBATIM)
endfunction()

# One test executable per module or subsystem, labelled so that `ctest -L <label>` runs it alone.
function(lumiva_add_test name)
  cmake_parse_arguments(T "TURKISH" "LABEL;TIMEOUT" "SOURCES;LIBS;RUNNER" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL ${name})
  endif()
  lumiva_add_test_program(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS})
  # RUNNER: a command the program runs under (a virtual display).
  add_test(NAME ${name} COMMAND ${T_RUNNER} $<TARGET_FILE:test_${name}>)
  lumiva_test_properties(${name} LABEL ${T_LABEL} TIMEOUT ${T_TIMEOUT})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "LUMIVA_PACKAGE_DIR=${PROJECT_SOURCE_DIR}/assets")
  # TURKISH: the program runs once more under a Turkish process locale (tests of parsers and
  # encoders of outside text, which must not follow the locale).
  if(T_TURKISH)
    add_test(NAME ${name}_tr_TR COMMAND test_${name})
    lumiva_test_properties(${name}_tr_TR LABEL ${T_LABEL} TIMEOUT ${T_TIMEOUT})
    set_tests_properties(${name}_tr_TR PROPERTIES
      ENVIRONMENT "LUMIVA_PACKAGE_DIR=${PROJECT_SOURCE_DIR}/assets;LUMIVA_TEST_LOCALE=tr_TR.UTF-8")
  endif()
endfunction()

# A Google Benchmark program, with the packaged files linked beside it, where it finds them as the
# application does. CHECK: a filter naming a few quick rows, which a CTest entry (label "bench")
# runs once each with no environment, so a program that cannot find its files or has no work to
# time fails there; RUNNER: a command it runs under (a virtual display).
function(lumiva_add_bench name)
  cmake_parse_arguments(B "" "CHECK" "SOURCES;LIBS;RUNNER" ${ARGN})
  add_executable(bench_${name} ${B_SOURCES})
  lumiva_target_defaults(bench_${name})
  set_property(GLOBAL APPEND PROPERTY LUMIVA_PROGRAMS bench_${name})
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS} lumiva_bench_main benchmark::benchmark)
  add_custom_command(TARGET bench_${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${PROJECT_SOURCE_DIR}/assets $<TARGET_FILE_DIR:bench_${name}>/assets
    VERBATIM)
  if(LUMIVA_BUILD_TESTS)
    if(NOT B_CHECK)
      message(FATAL_ERROR "bench_${name}: CHECK names the rows its CTest entry runs")
    endif()
    add_test(NAME bench_${name}
      COMMAND ${B_RUNNER} $<TARGET_FILE:bench_${name}> --benchmark_min_time=0 --benchmark_filter=${B_CHECK})
    lumiva_test_properties(bench_${name} LABEL bench)
    set_tests_properties(bench_${name} PROPERTIES ENVIRONMENT_MODIFICATION "LUMIVA_PACKAGE_DIR=unset:")
  endif()
endfunction()
