# A program installed as a distribution installs it: the executable in bin/, its own files in
# share/kelomira/, and the menu entry, icons and AppStream metadata where desktops look for them.
set(KELO_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(KELO_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/kelomira)
set(data_dir ${CMAKE_INSTALL_DATADIR}/kelomira)
install(FILES assets/new.bmp DESTINATION ${data_dir})
install(DIRECTORY examples/ DESTINATION ${data_dir}/examples FILES_MATCHING PATTERN "*.txt")
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kelomira)
install(FILES data/kelomira.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/example.kelomira.Kelomira.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY assets/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelomira)
set(CPACK_PACKAGE_VENDOR Kelomira)
set(CPACK_PACKAGE_CONTACT "Kelomira developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer that drills word lists")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelomira shows a phrase from a word list and the user types its translation. It keeps the scores of
every list's first ten lessons and draws them as a chart. The interface is in English and Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugin at run time, and the import loads libzip with the first package it opens, so
# the library dependencies cannot name them. Qt's own Russian (the file dialogs, the boxes' buttons) is a
# data file that the program loads at start-up.
# The statistics window's charts come from Qt Charts, named here too so that the package says so whatever
# the library scan finds; so do the speech module's Qt Multimedia (with its PulseAudio output) and CLD2.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libzip4, qt6-translations-l10n, libqt6charts6, libqt6multimedia6, libcld2-0")
# The windows were laid out for Tahoma; Liberation Sans keeps their texts inside the designed sizes. DejaVu
# Sans draws the letters Liberation lacks (Hebrew, Arabic), so lists in those scripts show
# letters rather than boxes.
# espeak-ng speaks as a program of its own; without it the trainer stays silent and says why.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core, espeak-ng")
