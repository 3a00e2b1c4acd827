# `make install` and `make uninstall`: installs what the build in BUILD
# staged in BUILD/stage under PREFIX (inside DESTDIR when it is set), or
# removes exactly what that put there, the folders it had to create included
# and nothing else.
#
#   cmake -DACTION=install|uninstall -DBUILD=build -DPREFIX=/usr/local [-DDESTDIR=...]
#         -P cmake/install_tree.cmake
#
# Neither writes into BUILD: the build folder stays its owner's when root
# installs what a user built. The install copies the staged files and notes
# what it created in share/doc/quorveld/installed-files.txt under the prefix,
# so the uninstall removes those files even when the build has changed since
# or is gone. Without a note, the uninstall removes the files the build
# staged and only the project's own folders.
cmake_minimum_required(VERSION 3.25)
foreach(variable ACTION BUILD PREFIX)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "install_tree.cmake needs -D${variable}=...")
  endif()
endforeach()
get_filename_component(BUILD "${BUILD}" ABSOLUTE)
get_filename_component(PREFIX "${PREFIX}" ABSOLUTE)
if(DESTDIR)
  get_filename_component(DESTDIR "${DESTDIR}" ABSOLUTE)
endif()
set(stage "${BUILD}/stage")
set(target "${DESTDIR}${PREFIX}")
set(note_path "/share/doc/quorveld/installed-files.txt")
set(note "${target}${note_path}")

# Sets `files` and `folders` to the paths the build staged, as they are
# under the prefix.
function(staged_tree out_files out_folders)
  file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE "${stage}" "${stage}/*")
  set(files)
  set(folders)
  foreach(path IN LISTS found)
    if(IS_DIRECTORY "${stage}/${path}" AND NOT IS_SYMLINK "${stage}/${path}")
      list(APPEND folders "/${path}")
    else()
      list(APPEND files "/${path}")
    endif()
  endforeach()
  set(${out_files} "${files}" PARENT_SCOPE)
  set(${out_folders} "${folders}" PARENT_SCOPE)
endfunction()

# Stops unless the stage holds the programs just as the build made them: a
# build that was never made, or a program rebuilt without staging (a `make
# run` after a change), must not be installed in the state of an older build.
function(require_fresh_stage)
  if(NOT EXISTS "${stage}/bin")
    message(FATAL_ERROR "nothing is built in ${BUILD} to install: run make first "
                        "(as yourself), then make install")
  endif()
  file(GLOB programs RELATIVE "${stage}/bin" "${stage}/bin/*")
  foreach(program IN LISTS programs)
    if(EXISTS "${BUILD}/${program}")
      file(SHA256 "${BUILD}/${program}" built)
      file(SHA256 "${stage}/bin/${program}" staged)
      if(NOT built STREQUAL staged)
        message(FATAL_ERROR "${BUILD}/${program} has changed since the build staged it: "
                            "run make first (as yourself), then make install")
      endif()
    endif()
  endforeach()
endfunction()

if(ACTION STREQUAL "install")
  require_fresh_stage()
  staged_tree(files folders)
  # An install over an earlier one keeps the folders that one created.
  set(created)
  if(EXISTS "${note}")
    file(STRINGS "${note}" lines REGEX "^folder ")
    list(TRANSFORM lines REPLACE "^folder " "")
    list(APPEND created ${lines})
  endif()
  foreach(folder IN LISTS folders)
    if(NOT EXISTS "${target}${folder}")
      list(APPEND created "${folder}")
    endif()
  endforeach()
  # Folders get the usual rights whatever the umask; files keep the ones the
  # install rules gave them in the stage.
  foreach(folder IN LISTS created)
    file(MAKE_DIRECTORY "${target}${folder}")
    file(CHMOD "${target}${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
  foreach(path IN LISTS files)
    get_filename_component(folder "${target}${path}" DIRECTORY)
    file(COPY "${stage}${path}" DESTINATION "${folder}")
    message(STATUS "Installed: ${target}${path}")
  endforeach()
  # Folders once each, the deepest last, so that the uninstall can take them
  # away in the reverse order; the note itself last of the files.
  list(REMOVE_DUPLICATES created)
  list(SORT created)
  list(APPEND files "${note_path}")
  list(TRANSFORM files PREPEND "file ")
  list(TRANSFORM created PREPEND "folder ")
  string(JOIN "\n" lines ${files} ${created})
  file(WRITE "${note}" "${lines}\n")
  if(NOT DESTDIR AND NOT PREFIX STREQUAL "/usr" AND EXISTS /usr/bin/quorveld)
    message(STATUS "Note: ${PREFIX}/bin/quorveld comes before the package's /usr/bin/quorveld "
                   "on the usual PATH; `make uninstall` removes it again")
  endif()
elseif(ACTION STREQUAL "uninstall")
  set(files)
  set(created)
  if(EXISTS "${note}")
    file(STRINGS "${note}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^file (.*)$")
        list(APPEND files "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^folder (.*)$")
        list(APPEND created "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  elseif(EXISTS "${stage}/bin")
    staged_tree(files folders)
    foreach(folder IN LISTS folders)
      if(folder MATCHES "/quorveld[^/]*(/|$)")
        list(APPEND created "${folder}")
      endif()
    endforeach()
  else()
    message(FATAL_ERROR "nothing says what was installed under ${target}: "
                        "run make first (as yourself), then make uninstall")
  endif()
  foreach(path IN LISTS files)
    if(EXISTS "${target}${path}" OR IS_SYMLINK "${target}${path}")
      file(REMOVE "${target}${path}")
      message(STATUS "Removed: ${target}${path}")
    endif()
  endforeach()
  list(SORT created)
  list(REVERSE created)
  foreach(folder IN LISTS created)
    file(GLOB left "${target}${folder}/*" "${target}${folder}/.*")
    if(IS_DIRECTORY "${target}${folder}" AND NOT left)
      file(REMOVE_RECURSE "${target}${folder}")
      message(STATUS "Removed: ${target}${folder}/")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "ACTION must be install or uninstall, not ${ACTION}")
endif()
