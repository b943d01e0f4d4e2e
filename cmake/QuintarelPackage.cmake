# The Debian package (`make package`): quintarel_VERSION_ARCH.deb from the
# install rules. Its library dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME quintarel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quintarel maintainers <maintainers@quintarel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn bitmaps into Rem and Data lines of 16-bit colour words")
# Lines of at most 72 characters, as Debian's tools show them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Two desktop tools and a command line that turn a bitmap, usually a
sprite, into comment lines that begin \"Rem \" and data lines that begin
\"Data \", with every colour written as a 16-bit colour word.

Velorin reduces a picture's colours, takes a colour table of at most 256
colours and lists every pixel as its number in the table. Calbrey lists
every pixel as its colour word. quintarel does both without a window.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the windows load at start without linking it: the font they are drawn
# in, the X11 platform plugin and Qt's Japanese texts for the file dialogs.
# dpkg-shlibdeps adds the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
