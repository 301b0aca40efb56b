# Installs the build into a fresh prefix and runs the program from there, with nothing pointing
# back at the build tree: every library it loads must come from the installed tree.
string(RANDOM LENGTH 10 suffix)
set(prefix ${WORK_DIR}/installed-${suffix})
file(REMOVE_RECURSE ${prefix})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(program ${prefix}/${BINDIR}/LumivaPro)
set(entry ${prefix}/share/applications/lumivapro.desktop)
if(NOT EXISTS ${entry} OR NOT EXISTS ${prefix}/share/icons/hicolor/scalable/apps/lumivapro.svg)
  message(FATAL_ERROR "The desktop entry or its icon is not installed.")
endif()
file(READ ${entry} desktop)
if(NOT desktop MATCHES "\nExec=LumivaPro %U\n" OR NOT desktop MATCHES "MimeType=[^\n]*x-scheme-handler/lumivapro;")
  message(FATAL_ERROR "The desktop entry does not start the program for files and addresses:\n${desktop}")
endif()
if(NOT EXISTS ${prefix}/${BINDIR}/assets/config.json)
  message(FATAL_ERROR "The packaged files are not beside the installed program.")
endif()

execute_process(COMMAND env -u LD_LIBRARY_PATH -u LUMIVA_PACKAGE_DIR ${program} --version
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0 OR NOT output STREQUAL VERSION)
  message(FATAL_ERROR "The installed program printed \"${output}\" (exit ${result}, ${errors}); expected \"${VERSION}\".")
endif()

execute_process(COMMAND env -u LD_LIBRARY_PATH ldd ${program} OUTPUT_VARIABLE loaded RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ldd failed on the installed program.")
endif()
string(REGEX MATCHALL "lib(Inkora|platform_[a-z]+)\\.so[^\n]*" ours "${loaded}")
if(NOT ours)
  message(FATAL_ERROR "The installed program loads none of our libraries:\n${loaded}")
endif()
foreach(line ${ours})
  if(NOT line MATCHES "=> ${prefix}/")
    message(FATAL_ERROR "Loaded from outside the installed tree: ${line}")
  endif()
endforeach()

file(REMOVE_RECURSE ${prefix})
