# The Debian package (`make package`): quintarel_VERSION_ARCH.deb from the
# install rules. Its library dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME quintarel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quintarel maintainers <maintainers@quintarel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn bitmaps into Rem and Data lines of 16-bit colour words")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Two desktop tools and a command line that turn a bitmap, usually a sprite, into
comment lines that begin \"Rem \" and data lines that begin \"Data \", with every
colour written as a 16-bit colour word.

Velorin reduces a picture's colours, takes a colour table of at most 256 colours
and lists every pixel as its number in the table. Calbrey lists every pixel as
its colour word. quintarel does both without a window.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows' font is not a library dependency; dpkg-shlibdeps adds the rest.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
