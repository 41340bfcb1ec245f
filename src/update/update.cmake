target_sources(pluvexa_update PRIVATE
  UpdateReply.h UpdateReply.cpp
  UpdateHttpClient.h UpdateHttpClient.cpp
  MinisignVerifier.h MinisignVerifier.cpp
  ProgramLauncher.h ProgramLauncher.cpp
  UpdatePackage.h UpdatePackage.cpp
  UpdateInstaller.h UpdateInstaller.cpp)
# The current version's files that an update deletes (":/UpdateINI", lines CR LF).
qt_add_resources(pluvexa_update pluvexa_update_obsolete PREFIX "/" FILES UpdateINI)
