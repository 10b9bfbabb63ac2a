/*
 * Builds shader states through two tables, one of file texts and one of finished states. A request
 * looks at the states only when caching is asked for, then at the texts, and reads the file only
 * if its text is not held yet. A missing file leaves no entry, so a later request looks for it
 * again.
 */
#include "orvCore/component/effect/ShaderManager.h"

#include "engine/nodes/shader.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

namespace velmrt {

const char* const kPositionTextureColorNoMvpVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

engine::ShaderState* ShaderManager::getOrCreateWithGLProgram(const std::string& fragmentFile, bool cache) {
    if (cache) {
        auto cached = states_.find(fragmentFile);
        if (cached != states_.end()) return cached->second.get();
    }
    auto source = sources_.find(fragmentFile);
    if (source == sources_.end()) {
        engine::Files& files = engine::Files::instance();
        if (fragmentFile.empty() || !files.exists(fragmentFile)) {
            engine::log::debug("shader file %s not found", fragmentFile.c_str());
            return nullptr;
        }
        source = sources_.emplace(fragmentFile, files.readText(fragmentFile)).first;
    }
    engine::Shader* shader = engine::Shader::create(kPositionTextureColorNoMvpVertex, source->second);
    engine::ShaderState* state = shader ? engine::ShaderState::create(shader) : nullptr;
    // A failed build is not stored, so the next call tries again from the kept text.
    if (state && cache) states_[fragmentFile] = state;
    return state;
}

}  // namespace velmrt
