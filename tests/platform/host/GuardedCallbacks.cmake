# Every function the desktop host hands to GTK, GLib or WebKit is made by detail::Guarded, which
# keeps our exceptions out of their C frames. Guarded takes the lambda itself: a lambda turned into
# a plain function pointer (+[]), G_CALLBACK or g_signal_connect outside the guard's own header is
# a callback that escaped it.
#   cmake -DSOURCE_DIR=<checkout> -P GuardedCallbacks.cmake
file(GLOB_RECURSE sources "${SOURCE_DIR}/platform/host/*.cpp" "${SOURCE_DIR}/platform/host/*.h")
set(found "")
foreach(source IN LISTS sources)
  if(source MATCHES "/platform/host/detail/GLibCallback\\.h$")
    continue()
  endif()
  file(STRINGS "${source}" lines REGEX "G_CALLBACK *\\(|g_signal_connect *\\(|\\+\\[\\]")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    string(APPEND found "  ${shown}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Callbacks handed to the toolkit without detail::Guarded:\n${found}")
endif()
