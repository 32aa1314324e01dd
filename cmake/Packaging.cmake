# Installation (cmake --install, and the Debian packages of debian/ built by scripts/package).
include(GNUInstallDirs)

install(TARGETS tivorn-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TIVORN_GUI)
    install(TARGETS tivorn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/tivorn.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # Software centres' description of the desktop program.
    install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/org.tivorn.Tivorn.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # The container type: *.qbox and the container signature at offset 0.
    install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/tivorn-qbox.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    # "ここに展開" in the file managers' menu of a container: a KDE service menu (Dolphin) and
    # a Nemo action, both running tivorn -o <the file's folder> FILE...
    install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/filemanager/tivorn-extract-here.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/filemanager/tivorn-extract-here.nemo_action
            DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions)
    # The application icon: the drawing itself, and PNG renderings of it for each size
    # (resources/linux/icons, rendered from resources/icons/tivorn.svg with Qt Svg).
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tivorn.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/linux/icons/hicolor
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# Shell completion of tivorn-cli, where bash-completion, zsh and fish look for a command's.
install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/tivorn-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tivorn-cli)
install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/_tivorn-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/tivorn-cli.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
