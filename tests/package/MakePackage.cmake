# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CTest before the package tests (tests/CMakeLists.txt): installs the build into a folder
# of its own and builds the Debian package, both from scratch.
# Arguments: -DBUILD_DIR= -DINSTALL_DIR= -DPACKAGE_DIR= -DCPACK=
file(REMOVE_RECURSE ${INSTALL_DIR} ${PACKAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${INSTALL_DIR}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CPACK} -G DEB -B ${PACKAGE_DIR} --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR} COMMAND_ERROR_IS_FATAL ANY)
