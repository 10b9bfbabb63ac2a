# Settings of the build that the core reads as constants (Classes/app/sdk/BuildSettings.h.in, and the
# framework's Classes/orvCore/component/service/FrameworkBuildSettings.h.in).
set(ORV_SERVER_URL "https://game.orbvolley.example" CACHE STRING
  "Game server base URL (league, leaderboard, redeem codes), without a trailing slash")
set(ORV_STATS_URL "https://stats.orbvolley.example/api/Dot/" CACHE STRING
  "Statistics server base URL, ending in /api/Dot/")
set(ORV_APP_PACKAGE "com.orbvolley.bubble" CACHE STRING "The app's package id (its store page)")
set(ORV_WEBSITE_URL "https://www.orbvolley.example" CACHE STRING
  "The maker's web site (scheme and host, no trailing slash): the privacy-policy and terms-of-use pages")
set(ORV_FRAMEWORK_SERVER_URL "http://framework.orbvolley.example:8080/" CACHE STRING
  "The framework's own game server, ending in a slash")
set(ORV_CHALLENGE_RANK_URL "http://challenge.orbvolley.example:8080/" CACHE STRING
  "The host of the framework's challenge rank list, ending in a slash")
set(ORV_GEOLOCATION_URL "http://geo.orbvolley.example" CACHE STRING
  "IP-geolocation service (scheme and host, no trailing slash); the country lookup asks its /json/")
set(ORV_HARD_STAGE_APPID "69613153" CACHE STRING
  "The application id level statistics carry while the hard level set is loaded")

foreach(setting ORV_SERVER_URL ORV_STATS_URL ORV_APP_PACKAGE ORV_WEBSITE_URL ORV_FRAMEWORK_SERVER_URL ORV_GEOLOCATION_URL
        ORV_HARD_STAGE_APPID ORV_CHALLENGE_RANK_URL)
  if("${${setting}}" MATCHES "[\"\\\\]|[\r\n]")
    message(FATAL_ERROR "${setting} may not contain quotes, backslashes or line breaks")
  endif()
endforeach()
if(ORV_SERVER_URL MATCHES "/$")
  message(FATAL_ERROR "ORV_SERVER_URL must not end in a slash")
endif()
if(NOT ORV_FRAMEWORK_SERVER_URL MATCHES "/$")
  message(FATAL_ERROR "ORV_FRAMEWORK_SERVER_URL must end in a slash")
endif()
if(NOT ORV_CHALLENGE_RANK_URL MATCHES "/$")
  message(FATAL_ERROR "ORV_CHALLENGE_RANK_URL must end in a slash")
endif()
if(ORV_WEBSITE_URL MATCHES "/$")
  message(FATAL_ERROR "ORV_WEBSITE_URL must not end in a slash")
endif()
if(ORV_GEOLOCATION_URL MATCHES "/$")
  message(FATAL_ERROR "ORV_GEOLOCATION_URL must not end in a slash")
endif()
if(NOT ORV_STATS_URL MATCHES "/api/Dot/$")
  message(FATAL_ERROR "ORV_STATS_URL must end in /api/Dot/")
endif()

# orv_write_build_settings(<target>): writes app/sdk/BuildSettings.h and
# orvCore/component/service/FrameworkBuildSettings.h below the build tree and adds them to the
# target's include path.
function(orv_write_build_settings target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/app/sdk/BuildSettings.h.in ${dir}/app/sdk/BuildSettings.h @ONLY)
  set(framework orvCore/component/service/FrameworkBuildSettings.h)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${framework}.in ${dir}/${framework} @ONLY)
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
