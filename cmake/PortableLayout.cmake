# The installed folder is the whole program: the executable, its splash picture, the sample lists and the
# README side by side, and the progress file beside them once the trainer has run.
set(KELO_INSTALL_BINDIR .)
set(KELO_INSTALL_MODULEDIR .)
install(FILES assets/new.bmp README.md DESTINATION .)
install(DIRECTORY examples/ DESTINATION examples FILES_MATCHING PATTERN "*.txt")

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME kelomira)
set(CPACK_PACKAGE_VENDOR Kelomira)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vocabulary trainer")
set(CPACK_PACKAGE_FILE_NAME kelomira-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
