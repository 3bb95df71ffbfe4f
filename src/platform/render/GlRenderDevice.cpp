/*
 * Draws a scene's cameras, lights and UI quads with OpenGL. A frame first frees queued GPU objects
 * and gathers the lights, then draws the cameras that fill textures, then the screen cameras, and
 * ends with the multisample resolve, bloom and the UI on top. Each camera pass collects sorted
 * draw items and issues them one by one, copying a mesh or texture to the GPU when its version has
 * changed. GL state carries over from pass to pass, so a pass must set what it relies on, with the
 * same context current throughout.
 */
#include <epoxy/gl.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawItems.h"
#include "platform/render/GlShaders.h"
#include "platform/render/GpuReleaseQueue.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureGenerators.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace df {

namespace {

// Sizes the per-program location arrays and caps the lights GatherLights keeps, so Draw's loop
// over the lights stays inside those arrays.
constexpr int kMaxPointLights = 4;
/// Samples per pixel of the scene (fewer where the driver offers fewer).
constexpr GLsizei kSceneSamples = 4;
/// The bars beside a pillar-boxed game view: dark, so the eye stays on the column.
constexpr Color kBarColor{0.07f, 0.08f, 0.1f, 1.0f};

// A linked program with its uniform locations, read once by Build. Uniform values live in the GL
// program itself and survive a switch to another program, which is what makes the pass check in
// Draw work.
struct Program {
    GLuint id = 0;
    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
    };
    std::vector<Uniform> materialUniforms;  // everything the object and frame setup does not set
    // Array uniforms are entered twice, with and without "[0]", so Loc finds them under either
    // name.
    std::map<std::string, GLint> locations;
    /// Locations of the uniforms Draw sets on every object and once per camera, found at link
    /// time so that drawing builds no names (-1 where the shader does not use one).
    struct Standard {
        GLint model = -1, viewProj = -1, normalMatrix = -1, cameraPos = -1, lightDir = -1, lightColor = -1,
              ambient = -1, pointCount = -1;
        std::array<GLint, kMaxPointLights> pointPos{}, pointColor{}, pointRange{};
    } standard;
    /// The camera pass whose camera and light uniforms this program holds (GL keeps them set).
    uint64_t pass = 0;
    // GL silently ignores a uniform set at location -1, so callers need no check for a uniform
    // that the shader lacks or the linker removed.
    GLint Loc(const std::string& name) const {
        auto it = locations.find(name);
        return it == locations.end() ? -1 : it->second;
    }
};

// The GL objects of one mesh. They are found through Mesh::gpuHandle, which is a key into _meshes
// and not a GL name.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<size_t, GLsizei>> subMeshes;  // byte offset, index count
};

// A framebuffer with its attachments; fbo 0 means it has not been created. The color name belongs
// either to the target or to a scene Texture, and DeleteTarget must be told which.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// Names that Draw sets itself. Build keeps them out of materialUniforms, as the material loop
// would otherwise overwrite them with defaults. Arrays appear with "[0]" because GL reports them
// that way.
const std::set<std::string> kFrameUniforms = {"_Model", "_ViewProj", "_NormalMatrix", "_CameraPos", "_LightDir",
                                               "_LightColor", "_Ambient", "_PointCount", "_PointPos[0]",
                                               "_PointColor[0]", "_PointRange[0]"};

// Used when neither the material nor the property block has a value. Something must be set for
// each object, or the program would keep the value left by the one drawn before.
float DefaultFloat(const std::string& name) {
    if (name == "_Darken") return 0.78f;
    if (name == "_LCurvature") return 0.5f;
    if (name == "_Specular") return 0.35f;
    if (name == "_Rim") return 0.3f;
    return 0.0f;
}

Vec4 DefaultVector(const std::string& name) {
    if (name == "_MainTex_ST") return {1, 1, 0, 0};
    if (name == "_SColor") return {0.3f, 0.3f, 0.35f, 1};
    return {1, 1, 1, 1};
}

class GlRenderDevice final : public RenderDevice {
public:
    bool Init() {
        int version = epoxy_gl_version();
        // The version comes as major * 10 + minor, so 33 is 3.3 and the message splits it with /
        // 10 and % 10.
        if (version < 33) {
            Log::Error("OpenGL 3.3 is needed, the context offers " + std::to_string(version / 10) + "." +
                       std::to_string(version % 10));
            return false;
        }
        // The keys are the shader names that materials use. "Unlit" has to be among them, because
        // ProgramFor falls back to it for an unknown name.
        for (const char* name : {"Sand", "Wall", "Ball", "Unlit", "Particles", "Trail"})
            if (!Build(*GlShaders::Find(name), _programs[name])) return false;
        if (!Build(GlShaders::kUi, _ui) || !Build(GlShaders::kBright, _bright) || !Build(GlShaders::kBlur, _blur) ||
            !Build(GlShaders::kComposite, _composite) || !Build(GlShaders::kSky, _sky))
            return false;
        _white = std::make_shared<Texture>(1, 1);
        _ramp = TextureGenerators::BallShadingRamp(64, 1);
        _dot = TextureGenerators::SoftDot(64);
        // A core profile refuses to draw without a bound vertex array, so the full-screen
        // triangles, which read no vertex buffer, get an empty one.
        glGenVertexArrays(1, &_emptyVao);
        glGenVertexArrays(1, &_uiVao);
        glGenBuffers(1, &_uiVbo);
        glBindVertexArray(_uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
        // A UI vertex is 8 floats, 32 bytes: position at byte 0, uv at 8 and colour at 16. The
        // vertex array records _uiVbo with each pointer, so DrawUi can refill the buffer without
        // describing the layout again.
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
        glBindVertexArray(0);
        return true;
    }

    ~GlRenderDevice() override {
        for (auto& [name, p] : _programs) glDeleteProgram(p.id);
        for (Program* p : {&_ui, &_bright, &_blur, &_composite, &_sky}) glDeleteProgram(p->id);
        for (auto& [id, m] : _meshes) DeleteMesh(m);
        // The colour textures here belong to their Texture objects, so just the framebuffer and
        // depth buffer are deleted.
        for (auto& [tex, t] : _rtTargets) DeleteTarget(t, false);
        for (Target* t : {&_hdr, &_bloomA, &_bloomB}) DeleteTarget(*t, true);
        DeleteMultisampled();
        for (const TexturePtr& t : {_white, _ramp, _dot}) {
            glDeleteTextures(1, &t->gpuHandle);
            // A texture may outlive the device through another shared pointer; a zero handle keeps
            // it from naming a deleted GL object.
            t->gpuHandle = 0;
        }
        glDeleteVertexArrays(1, &_emptyVao);
        glDeleteVertexArrays(1, &_uiVao);
        glDeleteBuffers(1, &_uiVbo);
        // Runs after the maps' GL objects are gone. Their entries now hold zero names, which GL's
        // delete calls ignore, so a mesh still in the queue is not deleted twice.
        ReleaseQueued();
    }

    bool IsHeadless() const override { return false; }

    void RenderFrame(Scene& scene, const UiDrawList* ui, Vec2 drawableSize) override {
        // Comes before any drawing, so a render target whose texture has died is dropped before
        // this frame can look it up again.
        ReleaseQueued();
        // A minimised window can report a size of 0; at least one pixel keeps the targets
        // creatable.
        _width = std::max(1, static_cast<int>(drawableSize.x));
        _height = std::max(1, static_cast<int>(drawableSize.y));
        const RenderSettings& settings = scene.GetSystem<RenderSettings>();
        GatherLights(scene, settings);

        std::vector<Camera*> cameras = ActiveCameras(scene);
        // Texture cameras go first, so materials and UI that show their textures get this frame's
        // picture.
        for (Camera* cam : cameras)
            if (cam->targetTexture) RenderToTexture(scene, *cam);

        bool bloom = settings.bloom.enabled;
        // The bloom source is a float target, so colours brighter than 1 are still there when the
        // bright pass applies its threshold.
        if (bloom) EnsureTarget(_hdr, _width, _height, GL_RGBA16F, true);
        GLuint sceneTarget = bloom ? _hdr.fbo : 0;
        // The scene is drawn multisampled and resolved into the frame (or the bloom source), so
        // channel walls and the truck's curves have smooth edges on every driver.
        bool multisampled = EnsureMultisampled(bloom ? GL_RGBA16F : GL_RGBA8);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? _msaa.fbo : sceneTarget);
        glViewport(0, 0, _width, _height);
        bool anyScreenCamera = false;
        for (Camera* cam : cameras)
            if (!cam->targetTexture) {
                // PixelRect follows the InputSystem's screen size and not drawableSize, so the
                // column is centred in the frame just while the two agree.
                Rect r = cam->PixelRect();
                bool boxed = r.width < static_cast<float>(_width) || r.height < static_cast<float>(_height);
                // The bars beside a pillar-boxed camera, and whatever no camera clears.
                if (!anyScreenCamera && (boxed || cam->clearFlags != Camera::ClearFlags::Color)) Clear(kBarColor, true);
                // The bar clear above happens before the first screen camera alone; a later one
                // would wipe what earlier cameras drew.
                anyScreenCamera = true;
                glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
                           static_cast<GLsizei>(r.height));
                RenderCamera(scene, *cam, boxed ? &r : nullptr);
            }
        // Back to the full frame, since the last camera may have left the viewport on its column.
        glViewport(0, 0, _width, _height);
        if (!anyScreenCamera) Clear(Color::Black(), true);
        if (multisampled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaa.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneTarget);
            // Averages the samples into the scene target. Source and destination must have the
            // same size for a multisampled blit. Depth is left behind, as neither bloom nor the UI
            // tests it.
            glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
        }
        // Reads the resolved _hdr colour, so it must follow the blit. It is also the step that
        // brings the picture into framebuffer 0 when bloom is on.
        if (bloom) ApplyBloom(settings.bloom);
        if (ui) DrawUi(*ui);
        glBindVertexArray(0);
        // Reported once per device, because a lasting error would otherwise add a log line every
        // frame.
        if (GLenum err = glGetError(); err != GL_NO_ERROR && !_reportedError) {
            _reportedError = true;
            Log::Error("OpenGL error " + std::to_string(err) + " while drawing a frame");
        }
    }

    // Copies framebuffer 0 as RenderFrame left it, bottom row first as GL returns it. Call it
    // before the buffers are swapped, since the back buffer's content is undefined afterwards.
    TexturePtr ReadFrame() override {
        auto frame = std::make_shared<Texture>(_width, _height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, frame->Pixels().data());
        auto& px = frame->Pixels();
        // Blending leaves arbitrary alpha in the frame; 255 in every fourth byte makes the copy
        // opaque.
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        frame->name = "Frame";
        frame->MarkChanged();
        return frame;
    }

private:
    static bool Compile(GLenum kind, std::string_view source, std::string_view name, GLuint& out) {
        out = glCreateShader(kind);
        const char* text = source.data();
        // A string_view need not end in a zero byte, so the length is passed explicitly.
        auto length = static_cast<GLint>(source.size());
        glShaderSource(out, 1, &text, &length);
        glCompileShader(out);
        GLint ok = 0;
        glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
        if (ok) return true;
        char log[2048];
        glGetShaderInfoLog(out, sizeof log, nullptr, log);
        Log::Error("Shader " + std::string(name) + " does not compile: " + log);
        glDeleteShader(out);
        return false;
    }

    static bool Build(const GlShaders::Source& src, Program& program) {
        GLuint vs = 0, fs = 0;
        if (!Compile(GL_VERTEX_SHADER, src.vertex, src.name, vs)) return false;
        if (!Compile(GL_FRAGMENT_SHADER, src.fragment, src.name, fs)) {
            glDeleteShader(vs);
            return false;
        }
        program.id = glCreateProgram();
        glAttachShader(program.id, vs);
        glAttachShader(program.id, fs);
        glLinkProgram(program.id);
        // The program keeps attached shaders alive until it is deleted itself, so both can be
        // released now, whether or not the link worked.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
            Log::Error("Shader " + std::string(src.name) + " does not link: " + log);
            return false;
        }
        GLint count = 0;
        glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char buf[128];
            GLsizei len = 0;
            GLint size = 0;
            GLenum type = 0;
            // Lists the uniforms the linker kept; those the shader declares but does not use are
            // absent, so Draw spends no calls on them.
            glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
            std::string name(buf, static_cast<size_t>(len));
            GLint loc = glGetUniformLocation(program.id, name.c_str());
            program.locations[name] = loc;
            if (auto bracket = name.find("[0]"); bracket != std::string::npos)
                program.locations[name.substr(0, bracket)] = loc;
            if (!kFrameUniforms.count(name)) program.materialUniforms.push_back({name, loc, type});
        }
        Program::Standard& u = program.standard;
        u.model = program.Loc("_Model");
        u.viewProj = program.Loc("_ViewProj");
        u.normalMatrix = program.Loc("_NormalMatrix");
        u.cameraPos = program.Loc("_CameraPos");
        u.lightDir = program.Loc("_LightDir");
        u.lightColor = program.Loc("_LightColor");
        u.ambient = program.Loc("_Ambient");
        u.pointCount = program.Loc("_PointCount");
        // The active uniform list holds one entry for a whole array, named after element 0, so the
        // locations of the other elements must be asked for by name.
        for (size_t i = 0; i < kMaxPointLights; ++i) {
            std::string idx = "[" + std::to_string(i) + "]";
            u.pointPos[i] = glGetUniformLocation(program.id, ("_PointPos" + idx).c_str());
            u.pointColor[i] = glGetUniformLocation(program.id, ("_PointColor" + idx).c_str());
            u.pointRange[i] = glGetUniformLocation(program.id, ("_PointRange" + idx).c_str());
        }
        return true;
    }

    // Rebuilds the lights once per frame, shared by all cameras. The first enabled directional
    // light becomes the sun and further ones are ignored; point lights past the fourth are dropped
    // in scene order, whatever their distance. Without a sun the default direction stays, but its
    // black colour adds no light.
    void GatherLights(Scene& scene, const RenderSettings& settings) {
        _ambient = settings.ambientLight;
        _sunDir = Vec3{0.3f, 0.6f, -0.75f}.Normalized();
        _sunColor = Color::Black();
        _points.clear();
        bool haveSun = false;
        for (Light* l : scene.FindObjectsOfType<Light>()) {
            if (!l->Enabled()) continue;
            Color c{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
            if (l->type == Light::Type::Directional && !haveSun) {
                haveSun = true;
                // Points towards the light: one that shines along (0, 0, 1) is stored as (0, 0,
                // -1).
                _sunDir = -l->GetTransform().Forward().Normalized();
                _sunColor = c;
            } else if (l->type == Light::Type::Point && static_cast<int>(_points.size()) < kMaxPointLights) {
                // The lower bound keeps the range above zero even when the light has a range of 0.
                _points.push_back({l->GetTransform().Position(), c, std::max(1e-3f, l->range)});
            }
        }
    }

    /// Clears the target, or only `area` of it (target pixels).
    void Clear(Color c, bool color, const Rect* area = nullptr) {
        // glClear obeys the depth mask, so a mask left off by an earlier draw would leave the old
        // depth in place.
        glDepthMask(GL_TRUE);
        if (area) {
            // glClear ignores the viewport; the scissor is what keeps a boxed camera from wiping
            // the bars.
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(area->x), static_cast<GLint>(area->y), static_cast<GLsizei>(area->width),
                      static_cast<GLsizei>(area->height));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glClearColor(c.r, c.g, c.b, c.a);
        glClear((color ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    // Draws a camera into its texture through a framebuffer kept per texture. The colour
    // attachment is the texture's own GL name, so materials and UI sample the result without a
    // copy.
    void RenderToTexture(Scene& scene, Camera& cam) {
        Texture& tex = *cam.targetTexture;
        Target& t = _rtTargets[&tex];
        // A new size or a new GL name makes the kept framebuffer stale. DeleteTarget resets the
        // entry to zeros, which sends it through the creation block below.
        if (t.fbo && (t.width != tex.Width() || t.height != tex.Height() || t.color != tex.gpuHandle)) DeleteTarget(t, false);
        if (!t.fbo) {
            if (!tex.gpuHandle) glGenTextures(1, &tex.gpuHandle);
            t.color = tex.gpuHandle;
            t.width = tex.Width();
            t.height = tex.Height();
            glBindTexture(GL_TEXTURE_2D, t.color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // The default minifying filter expects mipmaps, and without them the texture would be
            // incomplete and sample as black.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            AttachTarget(t);
        }
        // The GPU copy is the picture now; the CPU pixels must not overwrite it.
        tex.gpuVersion = tex.Version();
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, t.width, t.height);
        RenderCamera(scene, cam);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    /// Draws one camera into the current viewport; `area` limits its clear to a pillar box.
    void RenderCamera(Scene& scene, Camera& cam, const Rect* area = nullptr) {
        if (cam.clearFlags == Camera::ClearFlags::Color) {
            Clear(cam.backgroundColor, true, area);
            if (cam.backgroundTop.a > 0.0f) DrawSky(cam.backgroundColor, cam.backgroundTop);  // fills the viewport, the box
        }
        else if (cam.clearFlags == Camera::ClearFlags::DepthOnly)
            Clear(Color::Black(), false, area);
        // Matrices apply from right to left: world to camera first, then the projection.
        Mat4 viewProj = cam.ProjectionMatrix() * cam.WorldToCameraMatrix();
        Vec3 camPos = cam.GetTransform().Position();
        glDisable(GL_SCISSOR_TEST);
        // A new number makes each program reload its camera and light uniforms on its first draw
        // of this pass.
        ++_pass;
        CollectDrawItems(scene, cam, _drawItems);
        for (const DrawItem& item : _drawItems) Draw(item, viewProj, camPos);
        // Undoes what the last item left behind, such as a blended one with depth writes off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glFrontFace(GL_CCW);
    }

    // Draws one triangle over the viewport with the depth test and depth writes off. The cleared
    // depth stays as it was, so all later objects draw over the sky.
    void DrawSky(Color bottom, Color top) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(_sky.id);
        glUniform4f(_sky.Loc("_Bottom"), bottom.r, bottom.g, bottom.b, 1.0f);
        glUniform4f(_sky.Loc("_Top"), top.r, top.g, top.b, 1.0f);
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    // The returned reference stays valid because map entries do not move. Each unknown name is
    // warned about once, as insert reports true for a new entry alone.
    Program& ProgramFor(const std::string& shader) {
        auto it = _programs.find(shader);
        if (it != _programs.end()) return it->second;
        if (_unknownShaders.insert(shader).second) Log::Warning("Unknown shader \"" + shader + "\", drawing it unlit");
        return _programs["Unlit"];
    }

    void Draw(const DrawItem& item, const Mat4& viewProj, Vec3 camPos) {
        const Material& mat = *item.material;
        GlMesh* mesh = Upload(*item.mesh);
        // Upload clears the sub-mesh list of an invalid mesh. A later call with the same version
        // can then return that empty entry, and this check is what skips it.
        if (!mesh || item.subMesh >= static_cast<int>(mesh->subMeshes.size())) return;
        Program& p = ProgramFor(mat.Shader());
        glUseProgram(p.id);

        const Mat4& m = item.model;
        const Program::Standard& su = p.standard;
        glUniformMatrix4fv(su.model, 1, GL_FALSE, m.m);
        // Normals need the inverse transpose to stay perpendicular under uneven scale. With scale
        // (2, 1, 1), a surface direction (1, -1, 0) becomes (2, -1, 0) and its normal (1, 1, 0)
        // becomes (0.5, 1, 0); their product is 1 - 1 = 0.
        Mat4 inv = m.Inverse();
        float normal[9];
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) normal[c * 3 + r] = inv.At(c, r);  // transpose of the inverse
        glUniformMatrix3fv(su.normalMatrix, 1, GL_FALSE, normal);
        // Passes count from 1 and a program starts at 0, so its first draw loads these values.
        // Consecutive items with the same program skip them.
        if (p.pass != _pass) {
            p.pass = _pass;
            glUniformMatrix4fv(su.viewProj, 1, GL_FALSE, viewProj.m);
            glUniform3f(su.cameraPos, camPos.x, camPos.y, camPos.z);
            glUniform3f(su.lightDir, _sunDir.x, _sunDir.y, _sunDir.z);
            glUniform3f(su.lightColor, _sunColor.r, _sunColor.g, _sunColor.b);
            glUniform3f(su.ambient, _ambient.r, _ambient.g, _ambient.b);
            glUniform1i(su.pointCount, static_cast<GLint>(_points.size()));
            for (size_t i = 0; i < _points.size(); ++i) {
                const PointLight& pl = _points[i];
                glUniform3f(su.pointPos[i], pl.pos.x, pl.pos.y, pl.pos.z);
                glUniform3f(su.pointColor[i], pl.color.r, pl.color.g, pl.color.b);
                glUniform1f(su.pointRange[i], pl.range);
            }
        }

        MaterialLookup lookup{mat, &item.renderer->PropertyBlock()};
        int unit = 0;
        // Every uniform is written for each item, from the lookup or from a default. Each sampler
        // takes the next texture unit, starting at 0, so two textures of one material do not
        // collide.
        for (const auto& u : p.materialUniforms) {
            switch (u.type) {
                case GL_FLOAT: glUniform1f(u.location, lookup.FindFloat(u.name).value_or(DefaultFloat(u.name))); break;
                case GL_FLOAT_VEC4: {
                    Vec4 v = DefaultVector(u.name);
                    // A colour entry wins over a vector entry of the same name.
                    if (auto c = lookup.FindColor(u.name)) v = {c->r, c->g, c->b, c->a};
                    else if (auto vec = lookup.FindVector(u.name)) v = *vec;
                    glUniform4f(u.location, v.x, v.y, v.z, v.w);
                    break;
                }
                case GL_SAMPLER_2D: {
                    TexturePtr t = lookup.FindTexture(u.name);
                    if (!t) t = u.name == "_RampTex" ? _ramp : (mat.Shader() == "Particles" ? _dot : _white);
                    // The unit must be active before Bind runs, because Bind binds and may upload
                    // on whichever unit is current.
                    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                    glBindTexture(GL_TEXTURE_2D, Bind(*t));
                    glUniform1i(u.location, unit++);
                    break;
                }
                default: break;
            }
        }

        switch (mat.blend) {
            case BlendMode::Opaque: glDisable(GL_BLEND); break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up in a transparent render
                // texture: 0.5 over 0 gives 0.5, where the colour factors would give 0.25.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Adds light to the colour and leaves the target's alpha as it was, so a glow does
                // not make a transparent texture opaque.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
        }
        // With the depth test disabled GL writes no depth either, whatever depthWrite says.
        if (mat.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
        // Equal depth passes, so a second layer on the same geometry can draw over the first.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(mat.depthWrite ? GL_TRUE : GL_FALSE);
        if (mat.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // A mirrored object (negative scale) turns its winding inside out.
            float det = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(2, 1) * m.At(1, 2)) -
                        m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(2, 0) * m.At(1, 2)) +
                        m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(2, 0) * m.At(1, 1));
            // A scale of (-1, 1, 1) has determinant -1, so clockwise triangles count as front
            // faces and the outer side stays visible.
            glFrontFace(det < 0.0f ? GL_CW : GL_CCW);
        }
        glBindVertexArray(mesh->vao);
        auto [offset, count] = mesh->subMeshes[static_cast<size_t>(item.subMesh)];
        // The pointer argument is a byte offset into the index buffer that the vertex array
        // remembers.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
    }

    // Returns the texture's GL name and leaves it bound on the active unit, uploading the pixels
    // when the version differs. Filter, wrap and mipmaps are applied in that same step, so a
    // change to them takes effect with the next version change.
    GLuint Bind(Texture& t) {
        if (!t.gpuHandle) glGenTextures(1, &t.gpuHandle);
        glBindTexture(GL_TEXTURE_2D, t.gpuHandle);
        if (t.gpuVersion != t.Version()) {
            t.gpuVersion = t.Version();
            // Rows are packed without padding, while GL's default assumes rows aligned to 4 bytes.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.Pixels().data());
            bool linear = t.filter == Texture::Filter::Linear;
            if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
            // A mipmap filter is chosen just when mipmaps were generated; on a texture without
            // them it would make the texture incomplete.
            GLint minFilter = t.mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
            GLint wrap = t.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        }
        return t.gpuHandle;
    }

    // Brings a mesh's GPU buffers up to date and returns them, or nullptr when its data is
    // invalid. The pointer leads into _meshes, whose entries do not move, and stays good until the
    // mesh is released.
    GlMesh* Upload(const Mesh& cmesh) {
        auto& mesh = const_cast<Mesh&>(cmesh);  // only the GPU bookkeeping fields change
        // Ids start at 1, so a handle of 0 means the mesh has not been uploaded.
        if (!mesh.gpuHandle) mesh.gpuHandle = _nextMeshId++;
        GlMesh& g = _meshes[mesh.gpuHandle];
        if (mesh.gpuVersion == mesh.Version() && g.vao) return &g;
        mesh.gpuVersion = mesh.Version();
        // Must come before the copy below, which indexes normals, uvs and colours by vertex number
        // and would read past a shorter array.
        if (!mesh.IsValid()) {
            Log::Error("Mesh with out-of-range indices or attributes is not drawn");
            g.subMeshes.clear();
            return nullptr;
        }
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            // The vertex array records the index buffer binding, so it has to be bound first. It
            // does not record the GL_ARRAY_BUFFER binding, which is why that one is bound again
            // before each upload.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            // A vertex is 12 floats, 48 bytes: position at byte 0, normal at 12, uv at 24 and
            // colour at 32. The data loop below must write them in the same order.
            constexpr GLsizei stride = 12 * sizeof(float);
            const GLint sizes[4] = {3, 3, 2, 4};
            size_t offset = 0;
            for (GLuint a = 0; a < 4; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
                offset += static_cast<size_t>(sizes[a]) * sizeof(float);
            }
        }
        std::vector<float> data;
        data.reserve(mesh.vertices.size() * 12);
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            Vec3 p = mesh.vertices[i];
            // Optional attributes are filled in per vertex, so one layout serves every mesh.
            Vec3 n = mesh.normals.empty() ? Vec3{0, 0, -1} : mesh.normals[i];
            Vec2 uv = mesh.uvs.empty() ? Vec2{} : mesh.uvs[i];
            Color c = mesh.colors.empty() ? Color::White() : mesh.colors[i];
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        }
        std::vector<uint32_t> indices;
        g.subMeshes.clear();
        for (int s = 0; s < mesh.SubMeshCount(); ++s) {
            const auto& tris = mesh.GetTriangles(s);
            // All sub-meshes share one index buffer. With 6 and 12 indices the offsets are 0 and 6
            // * 4 = 24 bytes. The indices keep their values, as the vertices are shared too.
            g.subMeshes.push_back({indices.size() * sizeof(uint32_t), static_cast<GLsizei>(tris.size())});
            indices.insert(indices.end(), tris.begin(), tris.end());
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
        // Goes to the mesh's own index buffer, which came along when its vertex array was bound.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_DYNAMIC_DRAW);
        return &g;
    }

    static void DeleteMesh(GlMesh& g) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
        g = {};
    }

    // Frees what GpuReleaseQueue has collected. It runs here because GL objects can be deleted
    // just while the context is current. A mesh handle is a key into _meshes, a texture handle is
    // a GL name.
    void ReleaseQueued() {
        for (const auto& item : GpuReleaseQueue::Take()) {
            if (item.kind == GpuReleaseQueue::Kind::Mesh) {
                auto it = _meshes.find(item.handle);
                if (it == _meshes.end()) continue;
                DeleteMesh(it->second);
                _meshes.erase(it);
            } else {
                // Framebuffers drawing into the texture go first. The map is keyed by address and
                // GL reuses names, so a new texture could otherwise match a stale entry.
                for (auto it = _rtTargets.begin(); it != _rtTargets.end();)
                    if (it->second.color == item.handle) {
                        DeleteTarget(it->second, false);
                        it = _rtTargets.erase(it);
                    } else {
                        ++it;
                    }
                glDeleteTextures(1, &item.handle);
            }
        }
    }

    // Creates the framebuffer and depth buffer around an existing colour texture; t.color, t.width
    // and t.height must be set before the call. The new framebuffer stays bound.
    static void AttachTarget(Target& t) {
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Render target " + std::to_string(t.width) + "x" + std::to_string(t.height) + " is incomplete");
    }

    // Keeps the target while the size matches, otherwise rebuilds it with a colour texture of its
    // own. A changed format alone does not trigger a rebuild, so each target must be asked for
    // with one fixed format.
    static void EnsureTarget(Target& t, int w, int h, GLenum format, bool depth) {
        if (t.fbo && t.width == w && t.height == h) return;
        DeleteTarget(t, true);
        t.width = w;
        t.height = h;
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (depth) {
            AttachTarget(t);
        } else {
            glGenFramebuffers(1, &t.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        }
    }

    /// The multisampled scene target at the frame's size; false (drawing straight to the
    /// frame) when the driver offers no multisampling.
    bool EnsureMultisampled(GLenum format) {
        if (_msaaUnavailable) return false;
        // The format is part of the check because switching bloom on or off changes it between
        // float and 8 bits per channel.
        if (_msaa.fbo && _msaa.width == _width && _msaa.height == _height && _msaaFormat == format) return true;
        DeleteMultisampled();
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // A driver limit of 2 gives 2 samples instead of 4; below 2 there is nothing to resolve.
        GLsizei samples = std::min<GLsizei>(kSceneSamples, maxSamples);
        if (samples < 2) {
            _msaaUnavailable = true;
            return false;
        }
        _msaa.width = _width;
        _msaa.height = _height;
        _msaaFormat = format;
        glGenFramebuffers(1, &_msaa.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaa.fbo);
        glGenRenderbuffers(1, &_msaa.color);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaa.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaa.color);
        glGenRenderbuffers(1, &_msaa.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaa.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _msaa.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Multisampled drawing is not available here; edges stay aliased");
            DeleteMultisampled();
            // The failure is remembered, so later frames neither try again nor repeat the warning.
            _msaaUnavailable = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        return true;
    }

    // Separate from DeleteTarget because color is a renderbuffer here; deleting it as a texture
    // would hit an unrelated object.
    void DeleteMultisampled() {
        if (_msaa.fbo) glDeleteFramebuffers(1, &_msaa.fbo);
        if (_msaa.color) glDeleteRenderbuffers(1, &_msaa.color);
        if (_msaa.depth) glDeleteRenderbuffers(1, &_msaa.depth);
        _msaa = {};
    }

    // Pass ownsColor false when the colour belongs to a scene Texture, which is still using that
    // GL name. The reset to zeros marks the target as not created.
    static void DeleteTarget(Target& t, bool ownsColor) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        if (ownsColor && t.color) glDeleteTextures(1, &t.color);
        t = {};
    }

    // Runs p over the whole viewport with source on texture unit 0. The caller binds the
    // framebuffer, sets the viewport and turns off depth test, blending and culling, and sets the
    // program's other uniforms.
    void FullscreenPass(Program& p, GLuint source) {
        glUseProgram(p.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glUniform1i(p.Loc("_Source"), 0);
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Extracts the bright parts of _hdr at half size, blurs them back and forth between two
    // targets, and adds the result to the scene in framebuffer 0. A 540x960 frame blurs at
    // 270x480, a quarter of the pixels.
    void ApplyBloom(const BloomSettings& bloom) {
        int w = std::max(1, _width / 2), h = std::max(1, _height / 2);
        EnsureTarget(_bloomA, w, h, GL_RGBA16F, false);
        EnsureTarget(_bloomB, w, h, GL_RGBA16F, false);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glViewport(0, 0, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, _bloomA.fbo);
        // glUniform calls act on the program in use, so it is selected here, before FullscreenPass
        // selects it again.
        glUseProgram(_bright.id);
        glUniform1f(_bright.Loc("_Threshold"), bloom.threshold);
        FullscreenPass(_bright, _hdr.color);
        for (int i = 0; i < std::max(1, bloom.iterations); ++i) {
            // The step grows by one texel per round, so at a width of 270 the rounds step 1/270,
            // 2/270 and so on, which widens the glow.
            float spread = 1.0f + static_cast<float>(i);
            glBindFramebuffer(GL_FRAMEBUFFER, _bloomB.fbo);
            glUseProgram(_blur.id);
            glUniform2f(_blur.Loc("_Step"), spread / static_cast<float>(w), 0.0f);
            FullscreenPass(_blur, _bloomA.color);
            // Each round goes A to B across, then B to A down. It therefore ends in _bloomA, which
            // the composite reads, whatever the number of rounds.
            glBindFramebuffer(GL_FRAMEBUFFER, _bloomA.fbo);
            glUniform2f(_blur.Loc("_Step"), 0.0f, spread / static_cast<float>(h));
            FullscreenPass(_blur, _bloomB.color);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, _width, _height);
        glUseProgram(_composite.id);
        glUniform1f(_composite.Loc("_Intensity"), bloom.intensity);
        // The glow goes on unit 1, because FullscreenPass puts the scene on unit 0.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _bloomA.color);
        glUniform1i(_composite.Loc("_Bloom"), 1);
        FullscreenPass(_composite, _hdr.color);
        glDepthMask(GL_TRUE);
    }

    // Draws the quads over the finished frame in list order, so later ones cover earlier ones.
    // Just neighbours are merged into a batch; gathering equal textures from further down the list
    // would change what covers what.
    void DrawUi(const UiDrawList& ui) {
        if (ui.quads.empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, _width, _height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(_ui.id);
        glUniform2f(_ui.Loc("_Screen"), static_cast<float>(_width), static_cast<float>(_height));
        glUniform1i(_ui.Loc("_MainTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(_uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
        std::vector<float> batch;
        size_t i = 0;
        const auto& quads = ui.quads;
        while (i < quads.size()) {
            // Quads in a row that share a texture and a clip draw together.
            const UiQuad& first = quads[i];
            batch.clear();
            size_t j = i;
            for (; j < quads.size(); ++j) {
                const UiQuad& q = quads[j];
                if (q.texture != first.texture || q.clip != first.clip || (q.clip && !(q.clipRect == first.clipRect))) break;
                // Splits a quad into the triangles 0-1-2 and 0-2-3, six vertices of 8 floats.
                static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
                for (int k : kOrder)
                    batch.insert(batch.end(), {q.corners[k].x, q.corners[k].y, q.uvs[k].x, q.uvs[k].y, q.color.r, q.color.g,
                                               q.color.b, q.color.a});
            }
            if (first.clip) {
                glEnable(GL_SCISSOR_TEST);
                // A negative size would make glScissor raise an error and keep the previous
                // rectangle, so sizes stop at 0, which hides the batch.
                glScissor(static_cast<GLint>(std::floor(first.clipRect.x)), static_cast<GLint>(std::floor(first.clipRect.y)),
                          static_cast<GLsizei>(std::ceil(std::max(0.0f, first.clipRect.width))),
                          static_cast<GLsizei>(std::ceil(std::max(0.0f, first.clipRect.height))));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // Quads without a texture sample the one-pixel white texture, so the same program
            // draws them.
            glBindTexture(GL_TEXTURE_2D, Bind(first.texture ? *first.texture : *_white));
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(float)), batch.data(), GL_STREAM_DRAW);
            // Eight floats make a vertex: 3 quads fill 144 floats and draw 18 vertices.
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size() / 8));
            i = j;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    struct PointLight {
        Vec3 pos;
        Color color;
        float range;
    };

    std::map<std::string, Program> _programs;
    Program _ui, _bright, _blur, _composite, _sky;
    std::map<uint32_t, GlMesh> _meshes;
    uint32_t _nextMeshId = 1;
    // Keys are plain addresses and do not keep the texture alive; ReleaseQueued removes the entry
    // once the texture's GL name is queued.
    std::map<const Texture*, Target> _rtTargets;
    Target _hdr, _bloomA, _bloomB;
    Target _msaa;  // renderbuffers, not textures: color and depth are both renderbuffer names
    GLenum _msaaFormat = 0;
    bool _msaaUnavailable = false;
    TexturePtr _white, _ramp, _dot;
    GLuint _emptyVao = 0, _uiVao = 0, _uiVbo = 0;
    int _width = 1, _height = 1;
    Vec3 _sunDir;
    Color _sunColor, _ambient;
    std::vector<PointLight> _points;
    std::vector<DrawItem> _drawItems;  // kept between frames so collecting does not allocate
    uint64_t _pass = 0;                // counts RenderCamera calls; see Program::pass
    std::set<std::string> _unknownShaders;
    bool _reportedError = false;
};

}  // namespace

// The GL context must already be current, because Init asks for its version and compiles every
// shader straight away.
std::unique_ptr<RenderDevice> CreateGlRenderDevice() {
    auto device = std::make_unique<GlRenderDevice>();
    if (!device->Init()) return nullptr;
    return device;
}

}  // namespace df
