# The web build (Emscripten): the same engine, framework and game with the browser's back ends,
# as two kinds of program. Node programs (the headless game, the engine demo, the test suites)
# run on the host's file system so that they are driven and checked like the desktop ones; the
# page (berrywick.html) runs in a browser on WebGL 1 with its assets packed beside it.
set(BERRYWICK_WEB ON)
set(CMAKE_EXECUTABLE_SUFFIX ".js")

# Emscripten's link step runs its JavaScript optimiser on node with Debian's node modules (acorn).
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

find_program(BERRYWICK_NODE NAMES node nodejs REQUIRED)
# What node programs are run with (ctest, the end-to-end tests, scripts).
set(BERRYWICK_NODE_COMMAND ${BERRYWICK_NODE} --stack-size=4096 CACHE STRING "How node programs of the web build are run")

add_library(berrywick_web INTERFACE)
# The page's scripts call back into the program and hand it memory.
target_link_options(berrywick_web INTERFACE -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1MB
                    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")

# Link options of a program run under node: the host's files as its own (NODERAWFS), its exit
# status as the process's, the wasm compiled at start (node reads it from disk, not by fetch).
set(BERRYWICK_WEB_NODE_LINK -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)

# They link with light optimisation: the code is compiled optimised already, and the whole-module
# passes that make a page small cost a quarter of a minute per program, for nothing under node.
function(berrywick_node_program target)
  target_link_options(${target} PRIVATE ${BERRYWICK_WEB_NODE_LINK} -O1)
endfunction()

# Makes `target` a page, build/web/page/NAME.html with its .js, .wasm and .data: WebGL 1 only,
# the page shell of app/web/, the assets under /assets and the label fonts (cut down to the
# game's characters by tools/build-web-fonts) where the engine looks for them.
function(berrywick_web_page target name)
  set(web ${CMAKE_SOURCE_DIR}/app/web)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page
    LINK_DEPENDS "${web}/shell.html;${web}/fonts/wqy-microhei-subset.ttf;${web}/fonts/dejavu-sans-subset.ttf;${assets}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sMINIFY_HTML=0
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${web}/fonts/wqy-microhei-subset.ttf@/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
    "SHELL:--preload-file ${web}/fonts/dejavu-sans-subset.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
endfunction()
