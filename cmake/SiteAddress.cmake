# Checks of the remote addresses a build is configured with.

# Fails the configuration unless value is empty or an https address of a host ending in "/".
# allow_http (tests only) also lets a plain http address through. name is the cache variable,
# for the message.
function(qpa_check_site_address name value allow_http)
  if(value STREQUAL "")
    return()
  endif()
  if(value MATCHES "^https://[^/?#@ ]+/$")
    return()
  endif()
  if(allow_http AND value MATCHES "^http://[^/?#@ ]+/$")
    message(WARNING "${name}=${value}: plain http, accepted only because QPA_INSECURE_SITE_FOR_TESTS is on")
    return()
  endif()
  message(FATAL_ERROR "${name}=${value} is refused: the maker's site must be an https address "
    "ending in \"/\" (https://host/), or empty for a build that asks no maker's site for anything. "
    "Plain http would let anyone on the way change the lists, pictures and release offers the "
    "program shows.")
endfunction()

# Like qpa_check_site_address for a full address (any path) that must be https.
function(qpa_check_https_address name value allow_http)
  if(value STREQUAL "" OR value MATCHES "^https://[^/?#@ ]+/")
    return()
  endif()
  if(allow_http AND value MATCHES "^http://[^/?#@ ]+/")
    return()
  endif()
  message(FATAL_ERROR "${name}=${value} is refused: it must be an https address (or empty).")
endfunction()
