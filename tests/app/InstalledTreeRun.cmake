# Installs the build into a fresh temporary prefix and runs the design program from there: the
# installed executable on each sample (it must start, show its window and end by itself; the
# screenshots are for the developer), then the tests that look at its window on the installed
# tree (TInstalledTree.*). Variables: BUILD, PREFIX, XVFB_RUN (the command with its options), TESTS (the app test binary),
# SAMPLES (the folder of the sample projects), OUTPUT (screenshots).
separate_arguments(XVFB_RUN UNIX_COMMAND "${XVFB_RUN}")
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE result
                OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${PREFIX} failed: ${result}")
endif()
file(MAKE_DIRECTORY ${OUTPUT})
foreach(sample column_headed_studs column_anchor_bars column_bonded_rod column_displacement_controlled)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=xcb KORVANT_QUIT_AFTER_SHOW=1
            KORVANT_SCREENSHOT=${OUTPUT}/installed-program-${sample}.png
            XDG_CONFIG_HOME=${PREFIX}-xdg XDG_DATA_HOME=${PREFIX}-xdg
            ${XVFB_RUN} -s "-screen 0 1280x1024x24" ${PREFIX}/Plinthos/KORVANT.Plinthos ${SAMPLES}/${sample}.kvl
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed program ended with ${result} on ${sample}.kvl")
  endif()
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=xcb KORVANT_INSTALLED_TREE=${PREFIX}
          ${XVFB_RUN} -s "-screen 0 1280x1024x24" ${TESTS} --gtest_filter=TInstalledTree.*
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the tests on the installed tree failed: ${result}")
endif()
