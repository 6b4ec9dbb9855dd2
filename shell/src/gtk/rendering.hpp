#pragma once

namespace shell {

// Whether the machine has a GPU that OpenGL can use: a DRM render node. Without
// one, the only OpenGL is a software rasteriser (llvmpipe), which costs more
// memory and time than drawing on the CPU directly.
bool has_gpu_render_node();

// Before the toolkit starts: with no GPU, GTK draws with cairo instead of its
// GL renderer, unless the user chose a renderer (GSK_RENDERER).
void choose_toolkit_renderer();

}  // namespace shell
