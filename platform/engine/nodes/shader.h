// Shaders and shader state: stored only (nothing is compiled), with readable uniforms.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/math.h"

namespace engine {

class Shader : public Counted {
public:
    // Null (logged) when either source is empty.
    static Shader* create(const std::string& vertexSource, const std::string& fragmentSource);
    // A named built-in program ("positionTextureColor", "grayScale", ...); null for an empty name.
    static Shader* builtin(const std::string& name);
    bool init(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name);

    const std::string& vertexSource() const { return vertex_; }
    const std::string& fragmentSource() const { return fragment_; }
    // The built-in name, or "" for a program made from sources.
    const std::string& name() const { return name_; }
    bool isBuiltin() const { return !name_.empty(); }
    // A unique id, its graphics name.
    uint32_t id() const { return id_; }

private:
    std::string vertex_;
    std::string fragment_;
    std::string name_;
    uint32_t id_ = 0;
};

struct TextureUnit {
    uint32_t textureId = 0;
    int unit = 0;
    bool operator==(const TextureUnit&) const = default;
};

using UniformValue = std::variant<int, float, Vec2, Vec3, Vec4, Mat4, Color4F, TextureUnit>;

// A shader with the values of its uniforms, as a node keeps it.
class ShaderState : public Counted {
public:
    static ShaderState* create(Shader* shader);
    bool init(Shader* shader);

    Shader* shader() const { return shader_.get(); }
    void setUniform(const std::string& name, const UniformValue& value) { uniforms_[name] = value; }
    bool hasUniform(const std::string& name) const { return uniforms_.count(name) != 0; }
    const UniformValue* uniform(const std::string& name) const;
    // The value when it is stored with that type.
    template <class T>
    std::optional<T> get(const std::string& name) const {
        const UniformValue* v = uniform(name);
        if (!v) return std::nullopt;
        if (const T* typed = std::get_if<T>(v)) return *typed;
        return std::nullopt;
    }
    std::vector<std::string> uniformNames() const;

private:
    Ptr<Shader> shader_;
    std::map<std::string, UniformValue> uniforms_;
};

}  // namespace engine
