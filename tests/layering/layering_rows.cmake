# The layering test on small trees of its own, a row each: a tree that keeps
# the rules passes, and each broken rule is refused with its file named.
#   cmake -DCHECK=cmake/check_layering.cmake -DROOMS="base;...;app"
#         -DSCRATCH=folder -P layering_rows.cmake

cmake_minimum_required(VERSION 3.25)

set(failures "")

# Row `name`: writes each "path=include line" of `files` into a fresh tree,
# with `links` ("room=rooms" or "path=rooms" pairs, rooms joined by ",") as
# what each room's library or each file's target links, and runs the
# layering test on it. `expected` is the broken
# rule's line, or empty when the tree keeps every rule.
function(layering_row name files links expected)
  set(tree "${SCRATCH}/${name}")
  file(REMOVE_RECURSE "${tree}")
  foreach(entry IN LISTS files)
    string(REGEX REPLACE "=.*" "" path "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" text "${entry}")
    file(APPEND "${tree}/src/${path}" "${text}\n")
  endforeach()
  set(written "")
  foreach(entry IN LISTS links)
    string(REGEX REPLACE "=.*" "" room "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" rooms "${entry}")
    string(REPLACE "," ";" rooms "${rooms}")
    if(room MATCHES "/")
      string(APPEND written "set(QUORVELD_FILE_LINKS_${room} \"${rooms}\")\n")
    else()
      string(APPEND written "set(QUORVELD_LINKS_${room} \"${rooms}\")\n")
    endif()
  endforeach()
  file(WRITE "${tree}/room_links.cmake" "${written}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${tree}/src "-DROOMS=${ROOMS}"
                          -DLINKS=${tree}/room_links.cmake -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(failures "${failures}\n${name}: refused a tree that keeps the rules:\n${output}"
          PARENT_SCOPE)
    endif()
  else()
    # CMake wraps the message: compare with every run of blanks as one space.
    string(REGEX REPLACE "[ \t\n]+" " " flat "${output}")
    string(FIND "${flat}" "${expected}" at)
    if(result EQUAL 0 OR at EQUAL -1)
      set(failures "${failures}\n${name}: wanted \"${expected}\", got:\n${output}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

set(all_links "base=" "system=base" "input=system,base" "bulletins=input,base"
    "run=bulletins,input,system,base")

layering_row(keeps-the-rules
  "input/reader.cc=#include <vector>;input/reader.cc=#include \"system/files.h\";system/files.h=#include <pwd.h>;input/masks.cc=#include <immintrin.h>;run/run.cc=#include \"bulletins/list.h\";run/run.cc=#include \"run/run.h\""
  "${all_links}" "")
layering_row(system-header-outside-system
  "input/reader.cc=#include <pwd.h>" "${all_links}"
  "input/reader.cc: includes <pwd.h>, which is no C++ standard header")
layering_row(loader-header-outside-system
  "run/run.cc=#include <dlfcn.h>" "${all_links}"
  "run/run.cc: includes <dlfcn.h>, which is no C++ standard header")
layering_row(another-rooms-header
  "run/run.cc=#include <immintrin.h>" "${all_links}"
  "run/run.cc: includes <immintrin.h>, which is no C++ standard header")
layering_row(climbs-out-with-dot-dot
  "input/reader.cc=#include \"input/../run/run.h\"" "${all_links}"
  "input/reader.cc: includes \"input/../run/run.h\", whose \"..\" leaves the folder it names")
layering_row(includes-upward
  "input/reader.cc=#include \"run/run.h\"" "${all_links}"
  "input/reader.cc: includes \"run/run.h\", which is not on a floor below input")
layering_row(includes-a-room-it-does-not-link
  "bulletins/list.h=#include \"system/files.h\"" "base=;system=base;input=base;bulletins=input"
  "bulletins/list.h: includes \"system/files.h\", but its target does not link the room system")
layering_row(program-includes-a-room-it-does-not-link
  "app/main.cc=#include \"preview/page.h\"" "${all_links};app=run;app/main.cc=app"
  "app/main.cc: includes \"preview/page.h\", but its target does not link the room preview")
layering_row(file-this-build-leaves-out
  "app/preview_main.cc=#include \"preview/page.h\"" "${all_links};app=run;app/main.cc=app" "")
layering_row(links-through-a-room-below
  "bulletins/list.h=#include \"system/files.h\"" "${all_links}" "")

if(failures)
  message(FATAL_ERROR "the layering test takes these trees wrongly:${failures}")
endif()
message(STATUS "the layering test takes every row as it should")
