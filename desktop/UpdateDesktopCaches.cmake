# Run at the end of `cmake --install`. File managers learn of a new map file
# type, and of the program that opens it, only from their caches. A staged
# install (DESTDIR) leaves the caches to the package's own scripts.
if("$ENV{DESTDIR}" STREQUAL "")
  set(share "${CMAKE_INSTALL_PREFIX}/${VR_DATADIR}")
  find_program(VR_UPDATE_MIME update-mime-database)
  find_program(VR_UPDATE_DESKTOP update-desktop-database)
  foreach(step "${VR_UPDATE_MIME};${share}/mime" "${VR_UPDATE_DESKTOP};${share}/applications")
    list(GET step 0 tool)
    list(GET step 1 folder)
    if(tool)
      message(STATUS "Updating: ${folder}")
      execute_process(COMMAND "${tool}" "${folder}" RESULT_VARIABLE failed)
      if(failed)
        message(WARNING "${tool} ${folder} failed: the desktop may not know the map files yet")
      endif()
    endif()
  endforeach()
endif()
