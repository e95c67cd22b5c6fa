# SPDX-License-Identifier: GPL-3.0-or-later
# The project's public addresses, set once by whoever publishes the packages
# (cmake -D...). Each is empty until it is known: an empty one is left out
# of the metainfo, the package, --help and the Windows installer, never
# replaced by a guess.
set(QUIRVENC_HOMEPAGE_URL "" CACHE STRING "The project's web page")
set(QUIRVENC_BUGTRACKER_URL "" CACHE STRING "Where problems are reported")
set(QUIRVENC_HELP_URL "" CACHE STRING "The user guide on the web")
set(QUIRVENC_MAINTAINER "" CACHE STRING
    "\"Name <address>\" of whoever publishes the packages (the Debian Maintainer field)")

# Who made the program, as the credits box names them: the AppStream
# developer, the Windows publisher, the copyright holder.
set(QUIRVENC_DEVELOPER_NAME "Martí Vencé")

# Where the guide's pictures (docs/images/) are published on the web: the
# metainfo's screenshots are those pictures, which AppStream wants by web
# address. Empty: the metainfo has no screenshots.
set(QUIRVENC_SCREENSHOTS_URL "" CACHE STRING "The web folder holding docs/images/")
