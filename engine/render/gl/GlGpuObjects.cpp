// The GPU copies of the engine's assets: mesh buffers and textures made on first use and
// remade when the asset changes or the context was replaced; the shared quad index buffer.
#include <cstddef>
#include <memory>
#include <vector>

#include "GlRenderHelpers.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine {

using namespace GlRender;

namespace {
struct GlTextureData {
    GLuint id = 0;
    uint64_t version = 0, generation = 0;
    ~GlTextureData() {
        if (id && GlContext::live() && generation == GlContext::generation()) {
            glDeleteTextures(1, &id);
            GlTextureMemory::Forget(id);
        }
    }
};
}  // namespace

// The model and normal matrices and the tint come one per instance from the renderer's own
// instance buffer. They are pointed at it on every draw: a mesh's arrays outlive a renderer,
// and a later renderer on the same context has a buffer of its own.
void GlRenderer::BindInstanceAttributes() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei is = sizeof(InstanceData);
    for (GLuint i = 0; i < 8; ++i) {
        bool model = i < 4, tint = i == 7;
        size_t offset = model ? i * 16 : (tint ? offsetof(InstanceData, tint) : 64 + (i - 4) * 12);
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, model || tint ? 4 : 3, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(offset));
        glVertexAttribDivisor(4 + i, 1);
    }
}

GlRenderer::GlMeshData* GlRenderer::MeshFor(const Mesh& mesh) {
    auto* d = static_cast<GlMeshData*>(mesh.rendererData.get());
    if (!d || d->generation != GlContext::generation()) {
        auto fresh = std::make_shared<GlMeshData>();
        fresh->generation = GlContext::generation();
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ibo);
        glBindVertexArray(fresh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
        const GLsizei st = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(28));
        glBindVertexArray(0);
        mesh.rendererData = fresh;
        d = fresh.get();
    }
    if (d->version != mesh.version()) {
        static std::vector<MeshVertex> verts;
        size_t n = mesh.vertices.size();
        verts.resize(n);
        for (size_t i = 0; i < n; ++i) {
            Vec3 p = mesh.vertices[i];
            Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
            Rgba c = i < mesh.colors.size() ? mesh.colors[i] : Rgba::white();
            Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
            verts[i] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, Pack(c), uv.x, uv.y};
        }
        glBindVertexArray(d->vao);
        glBindBuffer(GL_ARRAY_BUFFER, d->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
        // Indices past the vertices would read outside the buffer: such triangles are dropped.
        static std::vector<uint32_t> idx;
        idx.clear();
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            idx.push_back(a);
            idx.push_back(b);
            idx.push_back(c);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        d->indexCount = static_cast<GLsizei>(idx.size());
        d->version = mesh.version();
    }
    return d;
}

GLuint GlRenderer::TextureFor(const Texture2D* tex) {
    if (!tex) return whiteTex_;
    auto* d = static_cast<GlTextureData*>(tex->rendererData.get());
    if (!d || d->generation != GlContext::generation()) {
        auto fresh = std::make_shared<GlTextureData>();
        fresh->generation = GlContext::generation();
        glGenTextures(1, &fresh->id);
        tex->rendererData = fresh;
        d = fresh.get();
    }
    if (d->version != tex->version()) {
        glBindTexture(GL_TEXTURE_2D, d->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex->rgba().data());
        GlTextureMemory::Set(d->id, static_cast<size_t>(tex->width()) * static_cast<size_t>(tex->height()) * 4);
        GLint filter = tex->filterMode == Texture2D::Filter::Point ? GL_NEAREST : GL_LINEAR;
        GLint wrap = tex->wrapMode == Texture2D::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        d->version = tex->version();
    }
    return d->id;
}

void GlRenderer::EnsureQuadIndices(size_t quads) {
    if (quads <= quadIboCapacity_) return;
    size_t cap = std::max<size_t>(quads, quadIboCapacity_ * 2 + 256);
    std::vector<uint32_t> idx(cap * 6);
    for (size_t q = 0; q < cap; ++q) {
        uint32_t b = static_cast<uint32_t>(q * 4);
        uint32_t* o = &idx[q * 6];
        o[0] = b;
        o[1] = b + 1;
        o[2] = b + 2;
        o[3] = b;
        o[4] = b + 2;
        o[5] = b + 3;
    }
    // The index buffer is shared by the billboard and interface arrays; binding it with no
    // array bound leaves both pointing at the same, now larger, buffer.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    quadIboCapacity_ = cap;
}

}  // namespace engine
