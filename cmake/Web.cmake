# The web build (emscripten): the outside libraries as imported targets with the names the
# desktop's find_package / pkg-config give, so that the modules link the same names on both.
# SDL2, SDL2_mixer and Bullet come from SHARDWICK_WEB_PREFIX, built from Debian's sources by
# scripts/web.sh; the header-only libraries from SHARDWICK_WEB_PREFIX/host-include, links to the
# Debian packages' headers. WebGL2 (OpenGL ES 3.0), threads and the file system are emscripten's.
if(NOT SHARDWICK_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DSHARDWICK_WEB_PREFIX=DIR (scripts/web.sh sets it)")
endif()
set(web_include ${SHARDWICK_WEB_PREFIX}/include)
set(web_host ${SHARDWICK_WEB_PREFIX}/host-include)

function(shardwick_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(T_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}")
  endif()
  if(T_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${T_LIBS}")
  endif()
endfunction()

shardwick_web_target(Threads::Threads)
shardwick_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_host})
shardwick_web_target(glm::glm INCLUDES ${web_host})
shardwick_web_target(CLI11::CLI11 INCLUDES ${web_host})
shardwick_web_target(PkgConfig::STB INCLUDES "${web_host};${web_host}/stb")
shardwick_web_target(PkgConfig::SDL2 INCLUDES ${web_include}/SDL2
  LIBS ${SHARDWICK_WEB_PREFIX}/lib/libSDL2.a)
shardwick_web_target(PkgConfig::SDL2_MIXER INCLUDES ${web_include}/SDL2
  LIBS ${SHARDWICK_WEB_PREFIX}/lib/libSDL2_mixer.a)
shardwick_web_target(PkgConfig::BULLET INCLUDES ${web_include}/bullet
  LIBS "${SHARDWICK_WEB_PREFIX}/lib/libBulletDynamics.a;${SHARDWICK_WEB_PREFIX}/lib/libBulletCollision.a;${SHARDWICK_WEB_PREFIX}/lib/libLinearMath.a")
shardwick_web_target(PkgConfig::VORBISFILE INCLUDES ${web_include}
  LIBS "${SHARDWICK_WEB_PREFIX}/lib/libvorbisfile.a;${SHARDWICK_WEB_PREFIX}/lib/libvorbis.a;${SHARDWICK_WEB_PREFIX}/lib/libogg.a")
shardwick_web_target(PkgConfig::FREETYPE INCLUDES ${web_include}/freetype2
  LIBS ${SHARDWICK_WEB_PREFIX}/lib/libfreetype.a)
# No libcurl, libpng or libjpeg in a browser: the network client runs on emscripten_fetch and
# downloaded pictures are decoded by stb_image (engine/net/*Web.cpp).
shardwick_web_target(PkgConfig::CURL)
shardwick_web_target(PkgConfig::PNG)
shardwick_web_target(PkgConfig::JPEG)
shardwick_web_target(PkgConfig::GLES)

# Exceptions are part of the engine's error paths (loaders, settings).
add_compile_options(-fexceptions)
# libc++ 13's coroutines are std::experimental ones (engine/core/Compat.h); clang 14 says so
# at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The game as a page's program: WebGL2 only, a growing heap, the preference folder on IndexedDB
# (IDBFS), downloads through emscripten_fetch, the assets packed beside it (shardwick.data), and
# the functions the page calls (src/app/PlatformHooksWeb.cpp).
function(shardwick_web_program target)
  file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp
    "\"-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\"\n")
  set(exported "_main,_shardwick_web_back,_shardwick_web_hidden,_shardwick_web_safe_area,_shardwick_web_locate")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=2097152
    -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
    "-sEXPORTED_FUNCTIONS=[${exported}]"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency','ccall','UTF8ToString']"
    # SDL's audio needs two of emscripten's JavaScript helpers; their names start with $, which
    # no shell must see, so they go to emcc in a response file.
    @${CMAKE_BINARY_DIR}/web-link.rsp
    --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()
