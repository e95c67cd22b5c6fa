# SPDX-License-Identifier: GPL-3.0-or-later
# Configures a scratch copy of this build (same platform, generator and
# toolchain) with `cmake --graphviz`, then checks the graph with
# check_layers.py. Run by the library_layers test.
#   -DSOURCE_DIR -DSCRATCH_DIR -DPLATFORM -DGENERATOR [-DTOOLCHAIN] -DPYTHON
if(NOT PYTHON)
  message(FATAL_ERROR
    "library_layers needs python3 (scripts/setup-headless.sh installs it)")
endif()
file(REMOVE_RECURSE "${SCRATCH_DIR}")
set(arguments -S "${SOURCE_DIR}" -B "${SCRATCH_DIR}" -G "${GENERATOR}"
    -DQUIRVENC_PLATFORM=${PLATFORM} "--graphviz=${SCRATCH_DIR}/deps.dot")
if(TOOLCHAIN)
  list(APPEND arguments "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" ${arguments}
                RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring ${PLATFORM} for its link graph failed:\n${errors}")
endif()
execute_process(COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/check_layers.py"
                        "${SCRATCH_DIR}/deps.dot"
                RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the libraries' links break the layers (see above)")
endif()
