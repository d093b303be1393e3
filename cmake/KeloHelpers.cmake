# Shared compile settings and the test helper.

function(kelo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KELO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KELO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Under the sanitizers, leaks inside the system libraries that windows load are not the program's.
set(KELO_LSAN_OPTIONS LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0)

# kelo_add_test(NAME name SOURCES ... LIBS ... [QT] [ENV var=value ...])
# QT marks a window test: it runs on the offscreen platform.
function(kelo_add_test)
  cmake_parse_arguments(ARG "QT" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS})
  target_compile_definitions(${ARG_NAME} PRIVATE KELO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  kelo_set_warnings(${ARG_NAME})
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  set(env ${ARG_ENV})
  if(ARG_QT)
    # No window test may read or write the user's own settings, whatever it forgets to point elsewhere.
    list(APPEND env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test_config)
    if(KELO_SANITIZE)
      list(APPEND env ${KELO_LSAN_OPTIONS})
    endif()
  endif()
  if(env)
    set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()

# The core may use QtCore only. Qt's include root would still let it reach <QtGui/...> or <QtWidgets/...>,
# so the core sees a stub of every other module's header first, and each stub stops the compile.
function(kelo_keep_core_boundary target)
  set(stubs ${PROJECT_BINARY_DIR}/core_boundary)
  if(NOT EXISTS ${stubs}/done)
    set(qt_root ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS})
    file(GLOB modules LIST_DIRECTORIES true RELATIVE ${qt_root} ${qt_root}/Qt*)
    foreach(module IN LISTS modules)
      if(module STREQUAL "QtCore" OR NOT IS_DIRECTORY ${qt_root}/${module})
        continue()
      endif()
      file(GLOB headers LIST_DIRECTORIES false RELATIVE ${qt_root}/${module} ${qt_root}/${module}/*)
      foreach(header IN LISTS headers)
        file(WRITE ${stubs}/${module}/${header}
             "#error \"the core may use QtCore only: ${module}/${header} belongs to the windows\"\n")
      endforeach()
    endforeach()
    file(WRITE ${stubs}/done "")
  endif()
  target_include_directories(${target} BEFORE PRIVATE ${stubs})
endfunction()
