# Layers are kept by the include path: each library gets an include root of its own in the build tree
# holding a link to its source folder only. A library sees its own headers and those of the libraries it
# links, so `#include "engine/render/Mesh.h"` does not compile in a module that does not declare render,
# and no engine module can include the game or the app. One spelling everywhere: from the repository root.
function(boomrush_headers target visibility folder)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${visibility} ${root})
endfunction()
