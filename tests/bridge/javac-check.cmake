# Compiles the given Java sources into a fresh temporary folder with every lint warning an error.
string(RANDOM LENGTH 10 _suffix)
set(_out "$ENV{TMPDIR}")
if(NOT _out)
  set(_out /tmp)
endif()
set(_out "${_out}/berrywick-javac-${_suffix}")
file(MAKE_DIRECTORY "${_out}")
execute_process(COMMAND "${JAVAC}" -Xlint:all -Xlint:-options -Werror -d "${_out}" ${SOURCES}
                RESULT_VARIABLE _rc)
file(REMOVE_RECURSE "${_out}")
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "javac failed (${_rc})")
endif()
