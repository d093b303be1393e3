# Fails when a catalogue in translations/ is not what lupdate would make of the sources now, or holds an
# entry without a finished translation. Run as a test:
#   cmake -DLUPDATE=... -DLUPDATE_PROJECT=<the lupdate target's project .cmake> -DGENERATOR=<Qt's
#         GenerateLUpdateProject.cmake> -DOPTIONS=<lupdate options, ;-separated>
#         -DPLURAL_CATALOGUES=<catalogues of the texts with %n only, ;-separated> -DWORK=<scratch folder>
#         -P CheckTranslations.cmake
# lupdate runs on copies with the same sources, include paths and options as the update_translations target,
# so the catalogues themselves are never touched.

include(${LUPDATE_PROJECT})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(copy_catalogues out_var)
  set(copies "")
  foreach(catalogue IN LISTS ARGN)
    if(NOT EXISTS ${catalogue})
      message(FATAL_ERROR "${catalogue} is missing: build the target update_translations")
    endif()
    get_filename_component(name ${catalogue} NAME)
    file(COPY ${catalogue} DESTINATION ${WORK})
    list(APPEND copies ${WORK}/${name})
  endforeach()
  set(${out_var} "${copies}" PARENT_SCOPE)
endfunction()

copy_catalogues(copies ${lupdate_translations})
copy_catalogues(plural_copies ${PLURAL_CATALOGUES})

file(WRITE ${WORK}/project.cmake "set(lupdate_project_file \"${lupdate_project_file}\")
set(lupdate_include_paths \"${lupdate_include_paths}\")
set(lupdate_sources \"${lupdate_sources}\")
set(lupdate_translations \"${copies}\")
")
execute_process(COMMAND ${CMAKE_COMMAND} -DIN_FILE=${WORK}/project.cmake -DOUT_FILE=${WORK}/project.json
                        -P ${GENERATOR}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${LUPDATE} -project ${WORK}/project.json ${OPTIONS}
                OUTPUT_VARIABLE report ERROR_VARIABLE report
                COMMAND_ERROR_IS_FATAL ANY)
if(plural_copies)
  execute_process(COMMAND ${LUPDATE} -project ${WORK}/project.json ${OPTIONS} -pluralonly -ts ${plural_copies}
                  OUTPUT_VARIABLE plural_report ERROR_VARIABLE plural_report
                  COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND report "${plural_report}")
endif()

set(faults "")
foreach(catalogue IN LISTS lupdate_translations PLURAL_CATALOGUES)
  get_filename_component(name ${catalogue} NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${catalogue} ${WORK}/${name} RESULT_VARIABLE differs)
  if(differs)
    execute_process(COMMAND diff -u ${catalogue} ${WORK}/${name} OUTPUT_VARIABLE difference)
    string(APPEND faults "${name} is out of date with the sources (lupdate changes it so):\n${difference}\n")
  endif()
  file(READ ${catalogue} content)
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*(<comment>[^<]*</comment>[ \n]*)?<translation type=\"(unfinished|vanished|obsolete)\""
         unfinished "${content}")
  foreach(entry IN LISTS unfinished)
    string(REGEX REPLACE "<source>([^<]*)</source>.*" "\\1" text "${entry}")
    string(APPEND faults "${name}: no finished translation for \"${text}\"\n")
  endforeach()
  # A translation marked finished may still be empty, or lack one of its plural forms.
  foreach(hollow "<translation></translation>" "<numerusform></numerusform>")
    string(FIND "${content}" "${hollow}" at)
    if(at GREATER -1)
      string(APPEND faults "${name}: an entry marked finished holds ${hollow}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "${faults}"
          "lupdate said: ${report}\n"
          "Bring the catalogues up to date with 'cmake --build build --target update_translations', then "
          "translate every entry marked unfinished (Qt Linguist, or by hand) and drop its type=\"unfinished\".")
endif()
