# Include roots keep each layer from naming a header above it; a relative path ("../") would
# walk around them, so no source of a layer may include through one.
# Usage: cmake -DROOT=<source dir> -P check-includes.cmake
set(bad "")
foreach(layer engine zuveno_lib Classes app)
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\./")
    foreach(l IN LISTS lines)
      file(RELATIVE_PATH rel ${ROOT} ${f})
      string(APPEND bad "\n  ${rel}: ${l}")
    endforeach()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "includes that climb out of their folder (name the header from its layer's root):${bad}")
endif()
