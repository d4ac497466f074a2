#pragma once
// The user interface over the 3D picture: image triangles (colour, texture) and texts (DejaVu
// Sans, regular and bold, from distance-field atlases; italic drawn slanted), drawn in list
// order with alpha blending at full window resolution. Runs of items of one kind (plain colour,
// image, text) on one texture go out as one draw call.
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/font.h"
#include "engine/graphics/ui_draw_list.h"
#include "engine/render/gl.h"

namespace dovo {

class TextureCache;

class UiPass {
    struct Key {
        explicit Key() = default;
    };

public:
    /// Needs a current GL context; null, with `error` set, when the shaders do not build or
    /// the font cannot be read.
    static std::unique_ptr<UiPass> Create(std::string& error);
    explicit UiPass(Key) {}  // use Create
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Draws `list` over the bound framebuffer of width x height pixels.
    void Draw(const UiDrawList& list, int width, int height, TextureCache& textures);
    int drawCalls() const { return drawCalls_; }

private:
    enum Program { kColorProgram, kImageProgram, kTextProgram, kPrograms };
    struct Batch {
        Program program;
        GLuint texture;     // the image, the atlas, or 0 for plain colour
        std::size_t first;  // vertex
        std::size_t count;
    };
    bool Init(std::string& error);
    void AddImage(const UiDrawList& list, const UiImageDraw& image, GLuint texture, GLuint white);
    void AddText(const UiTextDraw& text);
    void Vertex(Vec2 position, Vec2 uv, const Color& color);
    void UseBatch(Program program, GLuint texture);
    void UploadAtlas(Font& font, GLuint texture, std::uint64_t& uploaded);

    GLuint programs_[kPrograms] = {};
    GLuint vao_ = 0, buffer_ = 0;
    std::unique_ptr<Font> regular_, bold_;
    GLuint regularAtlas_ = 0, boldAtlas_ = 0;
    std::uint64_t regularVersion_ = 0, boldVersion_ = 0;
    std::vector<float> vertices_;
    std::vector<Batch> batches_;
    int drawCalls_ = 0;
};

}  // namespace dovo
