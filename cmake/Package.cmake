# The native saver as a Debian package: `cpack -G DEB` in a build tree made for it (Release,
# without tests) gives the module, its description, its desktop entry, the Wayland program,
# their man pages, the copyright and the changelog under /usr. The libraries it needs are read from the program by dpkg-shlibdeps.
# Installing and packing take what is built (the program, at least) and build nothing more: the
# test tree packs its own program without building every test program first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME nivora-snowsaver)
set(CPACK_PACKAGE_VENDOR Nivora)
set(CPACK_PACKAGE_VERSION 2.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snow over a winter night, for xscreensaver and Wayland")
set(CPACK_PACKAGE_DESCRIPTION
    "Snow falls over a winter night: a cabin, pines and hills under the
moon, or a picture of your own. A module for xscreensaver: add the line
  \"Nivora Snow\" snowsaver --root
to the programs list of ~/.xscreensaver and pick Nivora Snow in
xscreensaver-settings. On a Wayland desktop with layer-shell (sway,
Hyprland, KDE Plasma, the wlroots ones) snowsaver-wayland covers every
output; an idle daemon such as swayidle starts it.")
set(CPACK_PACKAGE_CONTACT "Nivora <snowsaver@nivora.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_ENHANCES xscreensaver)
set(CPACK_GENERATOR DEB)
include(CPack)
