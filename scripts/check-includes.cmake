# Part of the build (see "Walls between them" in CMakeLists.txt): every include whose path has a
# folder in it must be written from the source root, because each library's include folder holds
# only what it may see, and a path taken from the including file's own folder ("../core/Log.h",
# "track/TrackKinds.h") would reach past that. Fails naming each such include; touches STAMP
# when there is none.
#   cmake -DROOT=<source root> -DDIRS=engine,services,... -DSTAMP=<file> -P check-includes.cmake
string(REPLACE "," ";" dirs "${DIRS}")
set(bad)
foreach(d ${dirs})
  file(GLOB_RECURSE files ${ROOT}/${d}/*.h ${ROOT}/${d}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/")
    get_filename_component(here ${f} DIRECTORY)
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" path "${line}")
      if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/" OR EXISTS ${here}/${path})
        file(RELATIVE_PATH rel ${ROOT} ${f})
        list(APPEND bad "${rel}: #include \"${path}\"")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " listed)
  message(FATAL_ERROR "includes must be written from the source root (\"engine/core/Log.h\"), "
                      "not from the including file's folder:\n  ${listed}")
endif()
file(TOUCH ${STAMP})
