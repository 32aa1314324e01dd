# Installation (cmake --install) and the Debian package (cpack -G DEB, see scripts/package).
include(GNUInstallDirs)

install(TARGETS tivorn-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TIVORN_GUI)
    install(TARGETS tivorn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/tivorn.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # The container type: *.qbox and the container signature at offset 0.
    install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/tivorn-qbox.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    # The application icon: the drawing itself, and PNG renderings of it for each size
    # (resources/linux/icons, rendered from resources/icons/tivorn.svg with Qt Svg).
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tivorn.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/linux/icons/hicolor
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

set(CPACK_PACKAGE_NAME "tivorn")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tivorn")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Receiver of Quelbox locked files (.qbox)")
set(CPACK_PACKAGE_DESCRIPTION
    "Quelbox3 Tivorn checks locked .qbox containers, unlocks them with a password, a key \
file or an identity certificate and restores their files and folders. tivorn is the desktop \
program (Japanese user interface)\; tivorn-cli does the same in a terminal.")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT") # tivorn_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tivorn developers <tivorn@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Libraries come from dpkg-shlibdeps; what is loaded at run time is named here: Qt's window
# system plugins, a font with Japanese glyphs, Qt's own Japanese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TIVORN_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "qt6-qpa-plugins, fonts-vlgothic | fonts-noto-cjk | fonts-ipafont-gothic")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, shared-mime-info, xdg-utils")
endif()
include(CPack)
