# Paths relative to the project root.
set(VR_VIEW_CORE_SOURCES
  view/TGeometry.cpp
)
set(VR_VIEW_RENDER_SOURCES
)
