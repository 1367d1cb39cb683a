cmake_minimum_required(VERSION 3.25)
# Fails when a file of the core folder FOLDER includes a core header of a folder outside
# ALLOWED (the folder itself and those it uses, directly or through another).
foreach(file IN LISTS FILES)
  file(STRINGS ${file} includes REGEX "^#include \"core/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"core/([^/\"]+)/.*" "\\1" folder "${line}")
    if(folder STREQUAL line)
      message(FATAL_ERROR "${file}: core headers are included as \"core/<folder>/<file>\": ${line}")
    endif()
    if(NOT folder IN_LIST ALLOWED)
      message(FATAL_ERROR "${file}: core/${FOLDER} may not include core/${folder} "
                          "(it uses only: ${ALLOWED}): ${line}")
    endif()
  endforeach()
endforeach()
file(TOUCH ${STAMP})
