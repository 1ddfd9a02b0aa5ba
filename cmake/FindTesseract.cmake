# Finds libtesseract and leptonica through pkg-config (Debian: libtesseract-dev, libleptonica-dev;
# the Windows build: the cross-built prefix on PKG_CONFIG_PATH) and gives Tesseract::Tesseract.
# The language data is found by the library itself (or given at run time).
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PC_TESSERACT QUIET IMPORTED_TARGET tesseract lept)
endif()
if(PC_TESSERACT_FOUND)
  if(NOT TARGET Tesseract::Tesseract)
    add_library(Tesseract::Tesseract INTERFACE IMPORTED)
    target_link_libraries(Tesseract::Tesseract INTERFACE PkgConfig::PC_TESSERACT)
  endif()
  set(Tesseract_VERSION "${PC_TESSERACT_tesseract_VERSION}")
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Tesseract REQUIRED_VARS PC_TESSERACT_FOUND VERSION_VAR Tesseract_VERSION)
