# Checks HOSTED_APP_URL when the build is configured. The address is pasted between single
# quotes into the redirect script, so anything but a bare scheme://host[:port] is refused.
option(QM_ALLOW_LOOPBACK_HTTP
  "Allow a plain http:// hosted-app address on a loopback host (development and test builds)" OFF)

function(qm_check_hosted_app_url url)
  set(host_re "([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*")
  set(port_re "(:[0-9]+)?")
  if(url MATCHES "^https://${host_re}${port_re}$")
    return()
  endif()
  if(url MATCHES "^http://(localhost|127\\.[0-9]+\\.[0-9]+\\.[0-9]+|\\[::1\\])${port_re}$")
    if(QM_ALLOW_LOOPBACK_HTTP)
      return()
    endif()
    message(FATAL_ERROR "HOSTED_APP_URL '${url}': plain http:// is allowed only in development "
                        "and test builds (QM_ALLOW_LOOPBACK_HTTP=ON)")
  endif()
  message(FATAL_ERROR "HOSTED_APP_URL '${url}' must be https:// followed by a host and an "
                      "optional port, with no path, query, fragment, trailing slash, quote, "
                      "backslash or line break")
endfunction()

qm_check_hosted_app_url("${HOSTED_APP_URL}")
