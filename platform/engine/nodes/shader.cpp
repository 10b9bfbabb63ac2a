/*
 * Builds shaders as plain records of source text, a name and an id, and shader states that pair a
 * shader with named uniform values. Both creation paths of a shader end in the same init, which
 * rejects empty sources before it hands out an id.
 */
#include "engine/nodes/shader.h"

#include "engine/services/log.h"

namespace engine {
namespace {
// Counting starts at 1, so 0 is left to a shader whose init has not succeeded.
uint32_t nextShaderId() {
    static uint32_t id = 0;
    return ++id;
}
}  // namespace

Shader* Shader::create(const std::string& vertexSource, const std::string& fragmentSource) {
    return engine::create<Shader>(vertexSource, fragmentSource, std::string());
}

Shader* Shader::builtin(const std::string& name) {
    if (name.empty()) {
        log::tagged("engine", log::Level::Warn, "shader: empty built-in name");
        return nullptr;
    }
    // The prefixed name stands in for both sources, so init's check passes: "grayScale" stores
    // "builtin:grayScale" twice. Repeated calls with one name make separate shaders with different
    // ids.
    return engine::create<Shader>("builtin:" + name, "builtin:" + name, name);
}

bool Shader::init(const std::string& vertexSource, const std::string& fragmentSource,
                  const std::string& name) {
    if (vertexSource.empty() || fragmentSource.empty()) {
        log::tagged("engine", log::Level::Warn, "shader: empty %s source",
                    vertexSource.empty() ? "vertex" : "fragment");
        return false;
    }
    vertex_ = vertexSource;
    fragment_ = fragmentSource;
    name_ = name;
    id_ = nextShaderId();
    return true;
}

ShaderState* ShaderState::create(Shader* shader) {
    return engine::create<ShaderState>(shader);
}

bool ShaderState::init(Shader* shader) {
    if (!shader) {
        log::tagged("engine", log::Level::Warn, "shader state without a shader");
        return false;
    }
    shader_ = shader;
    return true;
}

// The pointer leads into the map, so setting the same uniform again changes the value behind it.
const UniformValue* ShaderState::uniform(const std::string& name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? nullptr : &it->second;
}

std::vector<std::string> ShaderState::uniformNames() const {
    std::vector<std::string> names;
    // The map keeps its keys sorted, so names come out in string order, not in the order they were
    // set.
    for (const auto& [name, value] : uniforms_)
        names.push_back(name);
    return names;
}

}  // namespace engine
