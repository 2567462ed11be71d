# Which of the platform layer's sources a build compiles: the desktop leaves out every web/
# folder; the web build leaves those out and the desktop-only files listed here, which its
# web/ folders replace (or which have no use in a browser).
set(CADENCE_DESKTOP_ONLY_SOURCES
  platform/net/HttpClient.cpp      # libcurl; web/FetchHttpClient.cpp
  platform/net/Md5.cpp             # OpenSSL; web/Md5Portable.cpp
  platform/net/ServingPage.cpp     # no page; web/ServingPageWeb.cpp
  platform/render/FontLookup.cpp   # fontconfig; web/FontLookupWeb.cpp
  platform/backend/sdl/SdlTargetDesktop.cpp  # web/SdlTargetWeb.cpp
  platform/backend/sdl/SdlAudioDriver.cpp    # SDL's sound card; audio/web/WebAudioDriver.cpp
  platform/device/DesktopAppStore.cpp        # a child process; web/BrowserAppStore.cpp
  platform/audio/AudioWorkers.cpp            # threads; web/AudioWorkersWeb.cpp
  platform/store/DiskWriter.cpp              # a thread; web/DiskWriterWeb.cpp
  platform/analytics/EventSinkThread.cpp     # a thread; web/EventSinkWeb.cpp
  platform/ads/AdEventThread.cpp             # a thread; web/AdEventThreadWeb.cpp
  platform/core/StepClock.cpp                # no thread CPU clock; web/StepClockWeb.cpp
)

function(cadence_select_platform_sources var)
  set(kept)
  foreach(src ${${var}})
    if(src MATCHES "/web/")
      if(CADENCE_WEB)
        list(APPEND kept ${src})
      endif()
    elseif(NOT CADENCE_WEB OR NOT src IN_LIST CADENCE_DESKTOP_ONLY_SOURCES)
      list(APPEND kept ${src})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()
