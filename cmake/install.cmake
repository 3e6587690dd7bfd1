# What `make install` and the Debian package put where, besides what each folder installs
# itself (the programs in bin/, the driver and font files in share/vorlind/).
include(GNUInstallDirs)

# Man pages compressed, as Debian keeps them.
set(man_pages)
foreach(page vorlind.1 vorlind-chart.1 vorlind-import.1)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page})
  set(packed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${source} ${packed}
    DEPENDS ${source} VERBATIM)
  list(APPEND man_pages ${packed})
endforeach()
add_custom_target(vorlind_man_pages ALL DEPENDS ${man_pages})
# A page that groff warns about, or that names another version, is a fault to see at once.
add_test(NAME man_pages COMMAND sh -c [[
  status=0
  for page in "$0"/docs/man/*.1; do
    out=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$out" ] || { echo "$page: $out"; status=1; }
    grep -q "^\.TH .* \"Vorlind $1\"" "$page" || { echo "$page: .TH does not say Vorlind $1"; status=1; }
  done
  exit $status]] ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlind/samples
  PATTERN make-samples.py EXCLUDE)
# The README with what it links to, so that its pictures and pages open where it lies.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/drivers/HERSHEY.TXT DESTINATION ${CMAKE_INSTALL_DOCDIR}/drivers)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The changelog compressed, as Debian keeps it.
set(changelog ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/cmake/debian/changelog ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog VERBATIM)
add_custom_target(vorlind_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN man EXCLUDE)

# make package: one Debian package whose dependencies dpkg-shlibdeps reads off the programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlind)
set(CPACK_PACKAGE_VENDOR "Vorlind Charting Works")
set(CPACK_PACKAGE_CONTACT "Vorlind Charting Works <maintainers@vorlind.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weekly stock charts in the terminal, as on a DOS PC")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Vorlind reads a plain-text file of weekly quotes, derives a 13-week trend and\n"
  "the weekly flow, and draws a price and volume chart and then a flow chart. The\n"
  "file is picked in framed text windows. It runs in the terminal (with sixel or\n"
  "kitty images where the terminal shows them) or in a window of its own.\n"
  "vorlind-chart writes the same charts as PNG and the series as CSV or JSON.\n"
  "Both read the daily price tables that brokers and data sites export as the\n"
  "weeks they give, and vorlind-import turns such a table into a weekly quote\n"
  "file.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2 is opened at run time (the window front end), so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.18)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# A cross build packages for the machine it builds for, not the one it runs on.
if(VORLIND_DEB_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VORLIND_DEB_ARCHITECTURE})
endif()
include(CPack)
