# Paths relative to the project root.
set(VR_RESOURCE_SOURCES
  resources/TPictures.cpp
)
