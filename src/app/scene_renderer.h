// Which renderer draws the scene.
//
// The scene is pictures, text and a small animated preview. Drawn through
// OpenGL on a machine without a GPU driver, Mesa's software rasteriser
// (llvmpipe) loads about 55 MB of LLVM and costs several times the processor
// time of Qt Quick's own software renderer for the same frames; with a GPU
// the gain from OpenGL is too small to notice for this scene. So the software
// renderer is the default, and QT_QUICK_BACKEND stays the user's override.
#pragma once

#include <QtCore/QString>

namespace scene_renderer {

// The renderer chosen for this process ("software", or the user's
// QT_QUICK_BACKEND). Must run before the first Qt Quick window exists.
QString choose();

} // namespace scene_renderer
