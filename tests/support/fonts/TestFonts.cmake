# The tests own their fonts: each runs under a private fontconfig (fonts.conf.in) that sees only
# the font files of its set, whatever else the machine has installed.
set(QPA_TEST_FONTS_DIR ${CMAKE_BINARY_DIR}/test-fonts)

# qpa_font_set(<name> CJK <family> [CJK_TW <family>] FILES <font files...>): writes
# <build>/test-fonts/<name>.conf and sets QPA_FONTS_<name> to the ENVIRONMENT entry naming it.
# CJK is the face a Chinese locale puts first (CJK_TW that of zh_TW, CJK where not given).
function(qpa_font_set name)
  cmake_parse_arguments(F "" "CJK;CJK_TW" "FILES" ${ARGN})
  set(QPA_FONT_CJK "${F_CJK}")
  set(QPA_FONT_CJK_TW "${F_CJK_TW}")
  if(NOT QPA_FONT_CJK_TW)
    set(QPA_FONT_CJK_TW "${F_CJK}")
  endif()
  set(dirs "")
  set(QPA_FONT_ACCEPT_XML "")
  foreach(file ${F_FILES})
    get_filename_component(dir ${file} DIRECTORY)
    list(APPEND dirs ${dir})
    string(APPEND QPA_FONT_ACCEPT_XML "      <glob>${file}</glob>\n")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(QPA_FONT_DIRS_XML "")
  foreach(dir ${dirs})
    string(APPEND QPA_FONT_DIRS_XML "  <dir>${dir}</dir>\n")
  endforeach()
  set(QPA_FONT_CACHE ${QPA_TEST_FONTS_DIR}/cache)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fonts.conf.in ${QPA_TEST_FONTS_DIR}/${name}.conf @ONLY)
  set(QPA_FONTS_${name} "FONTCONFIG_FILE=${QPA_TEST_FONTS_DIR}/${name}.conf" PARENT_SCOPE)
endfunction()

set(QPA_DEJAVU_FILES /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
# The faces the README's commands install (fonts-wqy-microhei, fonts-dejavu-core):
# every test runs under it unless it names another set.
qpa_font_set(readme CJK "WenQuanYi Micro Hei" FILES ${QPA_DEJAVU_FILES} /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
# The default Chinese face of Debian's, Ubuntu's and Fedora's desktops (fonts-noto-cjk).
qpa_font_set(noto CJK "Noto Sans CJK SC" CJK_TW "Noto Sans CJK TC" FILES ${QPA_DEJAVU_FILES}
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc)
# Latin only: Chinese texts have no face of their own.
qpa_font_set(dejavu CJK "DejaVu Sans" FILES ${QPA_DEJAVU_FILES})

# CTest reads this before it runs anything, so every test process inherits the default set; a
# test's own ENVIRONMENT entry names another.
file(WRITE ${QPA_TEST_FONTS_DIR}/default.cmake "set(ENV{FONTCONFIG_FILE} \"${QPA_TEST_FONTS_DIR}/readme.conf\")\n")
set_property(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${QPA_TEST_FONTS_DIR}/default.cmake)
