# cmake -DVALUE=<address> -DALLOW=<ON|OFF> -P check_site_address.cmake: the configure-time check of
# the maker's site address, alone (it fails the way configure does).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/SiteAddress.cmake)
qpa_check_site_address(QPA_MAKER_SITE_URL "${VALUE}" ${ALLOW})
