/*
 * Stores each draw and clip call as data that a test can inspect afterwards. Draws and clips go to
 * separate lists, tied together by clipDepth on the draws and by a draw index on the clips.
 */
#include "render/RecordingRenderer.h"

namespace engine {

void RecordingRenderer::beginFrame(const Vec2& origin, const Size& size) {
    // Empties the lists and the depth but not framesBegun, which counts across frames.
    clear();
    visibleOrigin = origin;
    visibleSize = size;
    ++framesBegun;
}

void RecordingRenderer::clear() {
    draws.clear();
    clips.clear();
    clipDepth = 0;
}

void RecordingRenderer::drawTriangles(const TrianglesCommand& command) {
    DrawCall call;
    call.texture = command.texture;
    call.shader = command.shader ? command.shader : "";
    call.blend = command.blend;
    // Copied because the command only points at the caller's arrays, which may be locals.
    if (command.vertices) call.vertices.assign(command.vertices, command.vertices + command.vertexCount);
    if (command.indices) call.indices.assign(command.indices, command.indices + command.indexCount);
    call.clipDepth = clipDepth;
    draws.push_back(std::move(call));
}

void RecordingRenderer::beginClipStencil(float alphaThreshold, bool inverted) {
    // draws.size() places the clip call: after two draws it is 2, so draws[2] is the first one
    // affected.
    clips.push_back({ClipCallKind::BeginStencil, alphaThreshold, inverted, draws.size()});
    ++clipDepth;
}

void RecordingRenderer::beginClipContent() {
    clips.push_back({ClipCallKind::BeginContent, 0, false, draws.size()});
}

void RecordingRenderer::endClip() {
    clips.push_back({ClipCallKind::End, 0, false, draws.size()});
    --clipDepth;
}

}  // namespace engine
