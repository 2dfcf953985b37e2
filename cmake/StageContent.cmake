# Stages the content folder that binaries in the build tree find next to them (build/<preset>/content):
# a link to each entry of the source content, so edits show without a rebuild, and the UI font,
# copied from its Debian fonts package with its licence. Run by the boomrush_content target:
#   cmake -DSOURCE=<repo>/content -DDEST=<build>/content -DFONT=<ttf> -DFONT_LICENSE=<file> -P StageContent.cmake
file(MAKE_DIRECTORY ${DEST})
file(GLOB entries RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(entry ${entries})
  if(NOT EXISTS ${DEST}/${entry} AND NOT IS_SYMLINK ${DEST}/${entry})
    file(CREATE_LINK ${SOURCE}/${entry} ${DEST}/${entry} SYMBOLIC)
  endif()
endforeach()
# Links whose source entry went away.
file(GLOB staged RELATIVE ${DEST} ${DEST}/*)
foreach(entry ${staged})
  if(IS_SYMLINK ${DEST}/${entry} AND NOT EXISTS ${SOURCE}/${entry})
    file(REMOVE ${DEST}/${entry})
  endif()
endforeach()
file(MAKE_DIRECTORY ${DEST}/fonts)
file(COPY_FILE ${FONT} ${DEST}/fonts/default.ttf ONLY_IF_DIFFERENT)
if(FONT_LICENSE)
  file(COPY_FILE ${FONT_LICENSE} ${DEST}/fonts/default.ttf.copyright ONLY_IF_DIFFERENT)
endif()
