# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the symbols that the modules the window program loads take from whoever loads them, as a
# dynamic list: the window program exports those and keeps the rest of its symbols to itself.
# Called with -DNM=<nm> -DOUTPUT=<list> "-DMODULES=<module>;<module>".
set(symbols)
foreach(module ${MODULES})
  execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${module}
                  OUTPUT_VARIABLE listed RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list the symbols that ${module} needs")
  endif()
  string(REPLACE "\n" ";" lines "${listed}")
  foreach(line ${lines})
    # "name U" or "name@VERSION U": only the name counts.
    string(REGEX MATCH "^[^ @]+" name "${line}")
    if(name)
      list(APPEND symbols "${name}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)
set(text "{\n")
foreach(name ${symbols})
  string(APPEND text "  ${name};\n")
endforeach()
string(APPEND text "};\n")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
