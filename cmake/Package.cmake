# Where the binaries find their content, installing, and packages.
# The binary has no path of the build machine compiled in: it looks for `content/` (or
# `share/boomrush/content/`) beside itself or beside its parent folder, or takes $BOOMRUSH_CONTENT.
include(GNUInstallDirs)

# The build tree's content folder, beside build/<preset>/boomrush (tests and benchmarks find it from
# their own folders one level down).
set(BOOMRUSH_STAGED_CONTENT ${CMAKE_BINARY_DIR}/content)
add_custom_target(boomrush_content ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/content -DDEST=${BOOMRUSH_STAGED_CONTENT}
          -DFONT=${BOOMRUSH_FONT} -DFONT_LICENSE=${BOOMRUSH_FONT_LICENSE}
          -P ${CMAKE_SOURCE_DIR}/cmake/StageContent.cmake
  COMMENT "Staging the content folder with its font"
  VERBATIM)
add_dependencies(boomrush boomrush_content)

# Installed: <prefix>/bin/boomrush and <prefix>/share/boomrush/content/.
set(BOOMRUSH_INSTALL_CONTENT ${CMAKE_INSTALL_DATADIR}/boomrush/content)
install(TARGETS boomrush RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(BOOMRUSH_SHARED_LIBS)
  # The sanitizer build's libraries go to lib/, which the binary's run path names relative to itself.
  set(BOOMRUSH_LIBRARIES boomrush_app boomrush_game)
  foreach(m ${BOOMRUSH_ENGINE_MODULES})
    list(APPEND BOOMRUSH_LIBRARIES boomrush_${m})
  endforeach()
  install(TARGETS ${BOOMRUSH_LIBRARIES} LIBRARY DESTINATION lib)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${BOOMRUSH_INSTALL_CONTENT})
install(FILES ${BOOMRUSH_FONT} DESTINATION ${BOOMRUSH_INSTALL_CONTENT}/fonts RENAME default.ttf)
if(EXISTS ${BOOMRUSH_FONT_LICENSE})
  install(FILES ${BOOMRUSH_FONT_LICENSE} DESTINATION ${BOOMRUSH_INSTALL_CONTENT}/fonts RENAME default.ttf.copyright)
endif()

# `cpack` in a build folder makes boomrush-<version>-Linux.tar.gz (unpack anywhere, run bin/boomrush)
# and a .deb (installs under /usr) whose dependencies dpkg-shlibdeps reads from the binary.
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_PACKAGE_NAME boomrush)
set(CPACK_PACKAGE_VENDOR "Boomrush")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A 3D foot race against 29 runners, with a cannon")
set(CPACK_PACKAGE_CONTACT "Boomrush developers <boomrush@localhost>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
