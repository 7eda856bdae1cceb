# Read by cpack before it makes the packages.
#
# CPackDeb says "CPACK_DEBIAN_PACKAGE_DEPENDS not set" for quillmarch-dev,
# whose static libraries and headers need nothing installed beside them
# (toml++ is recommended for the race file library): the line applies to
# no package of ours, and the runtime package's Depends, where it would,
# are checked by the package test. It is CPackDeb's one status line that
# can come up here, so status lines are left out; warnings and errors
# still show.
set(CMAKE_MESSAGE_LOG_LEVEL NOTICE)
