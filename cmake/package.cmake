# The Debian package (cpack -G DEB), from an install with MEDIVOX_DEBIAN_PACKAGE on and the
# prefix /usr. Its dependencies come from the shared libraries the program links.
set(CPACK_PACKAGE_NAME medivox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Medivox developers")
set(CPACK_PACKAGE_CONTACT "The Medivox developers <${MEDIVOX_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-capsule puzzle game, alone or against a friend")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer two-coloured capsules onto a board of red, blue and yellow viruses.\nLine up four or more of one colour in a row or a column to clear them, and\nclear every virus to win. Two players on one local network play against each\nother: long chains send garbage to the other board.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${MEDIVOX_HOMEPAGE})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The man page and docs are compressed by the build; directories must be root's, 0755.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
include(CPack)
