// velmrt::ShaderManager: shader program states built from fragment-shader files, with the file texts
// kept by name.
//
//   engine::ShaderState* state =
//       velmrt::ShaderManager::getInstance()->getOrCreateWithGLProgram("shader/dissolve.fsh", false);
//   if (state) sprite->setShaderState(state);   // null: the file is missing; keep the default
//
// Each file is read once (through the file-access delegate) and its text kept for good; without the
// cache flag every call links a new program and answers a new state (autoreleased). With it, the
// state is retained under the file name and answered again. The vertex stage is the engine's
// position-texture-colour program without a model-view-projection matrix.
#pragma once

#include <map>
#include <string>

#include "engine/core/counted.h"
#include "orvCore/component/base/SingletonT.h"

namespace engine {
class ShaderState;
}

namespace velmrt {

// The position-texture-colour vertex stage without a model-view-projection matrix: positions come
// in clip space, the texture coordinate and the vertex colour go on to the fragment stage.
extern const char* const kPositionTextureColorNoMvpVertex;

class ShaderManager : public cc::SingletonT<ShaderManager> {
    friend class cc::SingletonT<ShaderManager>;

public:
    engine::ShaderState* getOrCreateWithGLProgram(const std::string& fragmentFile, bool cache);

    // The texts read so far, by file name.
    const std::map<std::string, std::string>& getShaderSources() const { return sources_; }
    size_t getCachedProgramStateCount() const { return states_.size(); }

private:
    ShaderManager() = default;

    std::map<std::string, std::string> sources_;
    std::map<std::string, engine::Ptr<engine::ShaderState>> states_;
};

}  // namespace velmrt
