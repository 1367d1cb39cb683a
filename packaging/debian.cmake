# The Debian packages, made by cpack -G DEB in the build folder or by tools/package:
#   tallisk-count: the command-line counter, its man page and its completion (no Qt);
#   tallisk: the desktop program with its desktop entry, metainfo, icons and man page.
# Every install() names one of the two components, TALLISK_COUNT_COMPONENT or
# TALLISK_WINDOW_COMPONENT (set in the top-level CMakeLists.txt before anything installs).

set(TALLISK_DEBIAN_RELEASE 1)
set(TALLISK_DEBIAN_VERSION ${PROJECT_VERSION}-${TALLISK_DEBIAN_RELEASE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallisk)
set(CPACK_PACKAGE_VENDOR Drevalk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})  # all four numbers
set(CPACK_PACKAGE_CONTACT "Drevalk <${TALLISK_EMAIL}>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${TALLISK_COUNT_COMPONENT})
if(TALLISK_BUILD_GUI)
  list(APPEND CPACK_COMPONENTS_ALL ${TALLISK_WINDOW_COMPONENT})
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TALLISK_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TALLISK_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_COUNT_PACKAGE_NAME tallisk-count)
set(CPACK_DEBIAN_COUNT_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_COUNT_DESCRIPTION
  "Zeilenzähler für Quelltexte, auf der Kommandozeile
tallisk-count zählt die Zeilen, Zeichen und Kommentare der Quelltextdateien
in einem Verzeichnisbaum, je Datei und in Summe, und die Zeilen mit einem
Suchtext; als Bericht, CSV oder JSON. Es kann die passenden Dateien auch zu
einer Textdatei zusammenfügen. Hilfe und Meldungen sind deutsch.
.
Das Programm mit Fenster, nach denselben Regeln, liegt im Paket tallisk.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME tallisk)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION devel)
# The man page shows the window started under Wayland, which needs Qt's Wayland plugin.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "tallisk-count, qt6-wayland")
set(CPACK_COMPONENT_WINDOW_DESCRIPTION
  "Zeilenzähler für Quelltexte, mit Fenster
Tallisk zählt die Zeilen, Zeichen und Kommentare der Quelltextdateien in
einem Verzeichnisbaum, je Datei und in Summe, und die Zeilen mit einem
Suchtext. Es kennt Block-, Zeilen- und Klammerkommentare und kann die
passenden Dateien zu einer Textdatei zusammenfügen. Die Oberfläche ist
deutsch.
.
Den Zähler für die Kommandozeile, ohne Qt, enthält das Paket tallisk-count.")

# copyright (Debian's machine-readable format) and changelog.Debian.gz for each package.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" license "${license}")
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(TALLISK_LICENSE_TEXT " ${license}")
set(doc_dir ${PROJECT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${doc_dir}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${doc_dir}/changelog.Debian @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${doc_dir}/changelog.Debian.gz
  COMMAND ${GZIP_EXECUTABLE} -9nc ${doc_dir}/changelog.Debian > ${doc_dir}/changelog.Debian.gz
  DEPENDS ${doc_dir}/changelog.Debian
  VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${doc_dir}/changelog.Debian.gz)
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallisk-count COMPONENT ${TALLISK_COUNT_COMPONENT})
if(TALLISK_BUILD_GUI)
  install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallisk COMPONENT ${TALLISK_WINDOW_COMPONENT})
endif()

include(CPack)
