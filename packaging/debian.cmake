# The Debian packages as cpack -G DEB makes them in the build folder, or tools/package; the
# debian/ folder builds the same two with Debian's own tools (dpkg-buildpackage):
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

# The packages' descriptions are those of debian/control, English as Debian's are. The
# project's DESCRIPTION is the German file description of the programs' version record; CPack
# would put it before each package's own synopsis, so it stays out of the packages.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
file(READ ${PROJECT_SOURCE_DIR}/debian/control debian_control)
function(tallisk_debian_description package out)
  string(FIND "${debian_control}" "\nPackage: ${package}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "debian/control has no package ${package}")
  endif()
  string(SUBSTRING "${debian_control}" ${at} -1 stanza)
  string(REGEX MATCH "\nDescription: [^\n]*(\n [^\n]*)*" description "${stanza}")
  string(REGEX REPLACE "^\nDescription: " "" description "${description}")
  string(REPLACE "\n ." "\n." description "${description}")
  string(REPLACE "\n " "\n" description "${description}")
  set(${out} "${description}" PARENT_SCOPE)
endfunction()

set(CPACK_DEBIAN_COUNT_PACKAGE_NAME tallisk-count)
set(CPACK_DEBIAN_COUNT_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_COUNT_PACKAGE_SUGGESTS tallisk)
tallisk_debian_description(tallisk-count CPACK_COMPONENT_COUNT_DESCRIPTION)

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME tallisk)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION devel)
# The man page shows the window started under Wayland, which needs Qt's Wayland plugin.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "tallisk-count, qt6-wayland")
tallisk_debian_description(tallisk CPACK_COMPONENT_WINDOW_DESCRIPTION)

# copyright and changelog.Debian.gz for each package, from debian/: debhelper installs them
# itself (TALLISK_PACKAGE_DOCS OFF), cpack takes them from the install.
option(TALLISK_PACKAGE_DOCS "Install each package's copyright and changelog.Debian.gz" ON)
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tallisk \\(${TALLISK_DEBIAN_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog does not begin with version ${TALLISK_DEBIAN_VERSION}: "
    "${changelog_head}")
endif()
if(TALLISK_PACKAGE_DOCS)
  set(doc_dir ${PROJECT_BINARY_DIR}/packaging)
  find_program(GZIP_EXECUTABLE gzip REQUIRED)
  add_custom_command(OUTPUT ${doc_dir}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${doc_dir}
    COMMAND ${GZIP_EXECUTABLE} -9nc ${PROJECT_SOURCE_DIR}/debian/changelog >
      ${doc_dir}/changelog.Debian.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
    VERBATIM)
  add_custom_target(package_docs ALL DEPENDS ${doc_dir}/changelog.Debian.gz)
  # Each package also carries its lintian overrides, as dh_lintian installs them.
  set(packages tallisk-count)
  set(components ${TALLISK_COUNT_COMPONENT})
  if(TALLISK_BUILD_GUI)
    list(APPEND packages tallisk)
    list(APPEND components ${TALLISK_WINDOW_COMPONENT})
  endif()
  foreach(package component IN ZIP_LISTS packages components)
    install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${doc_dir}/changelog.Debian.gz
      DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
    install(FILES ${PROJECT_SOURCE_DIR}/debian/${package}.lintian-overrides
      DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${package}
      COMPONENT ${component})
  endforeach()
endif()

include(CPack)
