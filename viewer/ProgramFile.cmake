# What the program file carries besides the viewer: its names, its icon and, on Windows, its version
# resource; on Linux the desktop entry and icon theme files that `make install` puts in place.

set(PROGRAM_COMPANY "Quorvel")
set(PROGRAM_PRODUCT "Quorvel H-8 Viewer")

# Runs the icon generator into <build>/icon; sets ICON_DIR and ICON_FILES.
function(generate_icon)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
  set(files ${dir}/icon-group.bin ${dir}/icon-30001.bin ${dir}/icon-30002.bin ${dir}/icon-30003.bin
            ${dir}/icon-16.png ${dir}/icon-32.png)
  add_custom_command(OUTPUT ${files}
    COMMAND ${ICONGEN_COMMAND} ${dir}
    DEPENDS ${ICONGEN_TARGET}
    COMMENT "Drawing the program's icon")
  add_custom_target(program_icon DEPENDS ${files})
  set(ICON_DIR ${dir} PARENT_SCOPE)
  set(PROGRAM_ICON_DIR ${dir} CACHE INTERNAL "Where the build draws the program's icon files")
  set(ICON_FILES ${files} PARENT_SCOPE)
endfunction()

function(add_windows_resources target)
  set(PROGRAM_NAME ${target})
  set(PROGRAM_FILE ${target}${CMAKE_EXECUTABLE_SUFFIX})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/resources/h8viewer.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ICON_FILES}")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} program_icon)
endfunction()

function(install_for_desktop target)
  include(GNUInstallDirs)
  set(PROGRAM_NAME ${target})
  set(entry ${CMAKE_CURRENT_BINARY_DIR}/${target}.desktop)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/resources/h8viewer.desktop.in ${entry} @ONLY)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32)
    install(FILES ${ICON_DIR}/icon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${target}.png)
  endforeach()
  # The icon files are made for installing: build them with everything else.
  add_dependencies(${target} program_icon)
endfunction()
