# The Windows program: a GUI program (no console window) whose resources carry its icon,
# version and manifest; released as a zip of the program, media/, a README, its licence and
# the licences of the libraries linked into it.
enable_language(RC)
set_target_properties(medivox PROPERTIES WIN32_EXECUTABLE ON)

set(MEDIVOX_ICON ${CMAKE_CURRENT_BINARY_DIR}/medivox.ico)
set(MEDIVOX_ICON_PICTURE ${CMAKE_SOURCE_DIR}/media/icons/medivox-256.png)
add_custom_command(
  OUTPUT ${MEDIVOX_ICON}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/windows/make-icon.py ${MEDIVOX_ICON_PICTURE}
          ${MEDIVOX_ICON}
  DEPENDS ${MEDIVOX_ICON_PICTURE} ${CMAKE_SOURCE_DIR}/tools/windows/make-icon.py)
set(MEDIVOX_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/install/medivox.manifest)
configure_file(install/medivox.rc.in ${CMAKE_CURRENT_BINARY_DIR}/medivox.rc @ONLY)
target_sources(medivox PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/medivox.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/medivox.rc PROPERTIES
                            OBJECT_DEPENDS "${MEDIVOX_ICON};${MEDIVOX_MANIFEST}")

# The release folder: everything beside the program, which finds its media there.
install(TARGETS medivox DESTINATION .)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/media/ DESTINATION media PATTERN icons EXCLUDE)
install(FILES install/README-windows.txt DESTINATION . RENAME README.txt)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(DIRECTORY ${MEDIVOX_WIN_DEPS}/licenses/ DESTINATION licenses)

# Packaging builds only what the release holds (make windows builds the program first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME medivox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME medivox-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
