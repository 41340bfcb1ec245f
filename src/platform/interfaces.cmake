target_sources(pluvexa_platform PRIVATE Prompter.h DesktopOpener.h)
