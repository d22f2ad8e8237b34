#include "platform/sdl/SdlRenderer.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/NineSlice.h"
#include "platform/core/Visuals.h"
#include "platform/sdl/QuadClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace marrowby {

namespace {

uint8_t channel(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

bool isHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Whether four corners make an upright rectangle (each edge horizontal or vertical).
bool isUpright(const SDL_Vertex* p) {
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint a = p[i].position, b = p[(i + 1) % 4].position;
        if (a.x != b.x && a.y != b.y) return false;
    }
    return true;
}

// The smallest upright box around n corners.
struct Bounds {
    float x0, y0, x1, y1;
};
Bounds boundsOf(const SDL_Vertex* p, int n) {
    Bounds b{p[0].position.x, p[0].position.y, p[0].position.x, p[0].position.y};
    for (int i = 1; i < n; ++i) {
        b.x0 = std::min(b.x0, p[i].position.x);
        b.x1 = std::max(b.x1, p[i].position.x);
        b.y0 = std::min(b.y0, p[i].position.y);
        b.y1 = std::max(b.y1, p[i].position.y);
    }
    return b;
}

// Texture coordinates (u from the left, v from the top) of a picture's pixels, given as in
// Sprite::rect (y from the bottom) in a texture of t's size.
SdlRenderer::UvRect uvOf(const Rect& pixels, const Texture& t) {
    const float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
    return {pixels.x / tw, 1 - pixels.yMax() / th, pixels.xMax() / tw, 1 - pixels.y / th};
}

// The largest part of r, centred, with the shape of a picture of the given pixels.
Rect fitted(const Rect& r, const Rect& pixels) {
    const float aspect = pixels.width / pixels.height;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return Rect(r.x + (r.width - w) / 2, r.y, w, r.height);
    }
    float h = r.width / aspect;
    return Rect(r.x, r.y + (r.height - h) / 2, r.width, h);
}

// Where a private-use glyph's square sits relative to the baseline, in font sizes.
constexpr float ICON_DESCENT = 0.18f;
constexpr float ICON_INSET = 0.06f;

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TextLayout& layout,
                         std::vector<std::filesystem::path> fontFolders, bool systemFonts)
    : renderer_(renderer), layout_(layout), textures_(renderer),
      glyphs_(renderer, std::move(fontFolders), systemFonts) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, p] : predrawn_)
        if (p.copy) SDL_DestroyTexture(p.copy);
}

float Camera::halfHeight(float width, float height) const {
    const float ortho = orthographicSize > 0 ? orthographicSize : 1;
    if (!(referenceAspect > 0) || !(width > 0) || !(height > 0)) return ortho;
    // The half height at which the reference's half width just fills the output's width.
    return std::max(ortho, ortho * referenceAspect * height / width);
}

Vec2 SdlRenderer::worldToOutput(Vec3 w) const {
    const float ppu = outH_ / (2 * camera.halfHeight(outW_, outH_));
    return {outW_ / 2 + (w.x - camera.position.x) * ppu,
            outH_ / 2 - (w.y - camera.position.y) * ppu};
}

Vec2 SdlRenderer::screenToOutput(Vec2 s) const {
    return {s.x * screenToOutX_, outH_ - s.y * screenToOutY_};
}

void SdlRenderer::draw(const Engine& engine) {
    ++frame_;
    counts_ = {};
    glyphs_.beginFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    outW_ = static_cast<float>(w);
    outH_ = static_cast<float>(h);
    const Rect screen = engine.screenRect();
    screenToOutX_ = screen.width > 0 ? outW_ / screen.width : 1;
    screenToOutY_ = screen.height > 0 ? outH_ / screen.height : 1;

    world_.clear();
    ui_.clear();
    for (const Element* root : engine.roots()) collect(*root, 1, ClipRect{});

    std::stable_sort(world_.begin(), world_.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.z > b.z; });

    if (skipUnchangedFrames && sameAsLastDrawn()) {
        // The layouts and textures in use were touched by the dry run; nothing is freed.
        drew_ = false;
        return;
    }
    counts_ = {};
    drew_ = true;

    // Cleared before the first quad, unless that quad is an opaque picture over everything.
    clearPending_ = true;
    for (const WorldItem& item : world_) drawWorldSprite(item);
    for (const UiItem& item : ui_) drawUi(item);
    flush();
    clearIfPending();

    // Forget what labels and pictures that went away had cached.
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (!it->second.owner || frame_ - it->second.usedFrame > 1)
            it = layouts_.erase(it);
        else
            ++it;
    }
    textures_.collect(frame_);
    collectPredrawn();
}

bool SdlRenderer::sameAsLastDrawn() {
    // A dry run through the same drawing code, with quad() only taking notes: whatever decides
    // a quad's place, picture or colour is then part of what is compared.
    signing_ = true;
    signature_ = 0xcbf29ce484222325ull;
    const float frameKey[] = {outW_, outH_, clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    sign(frameKey, sizeof frameKey);
    for (const WorldItem& item : world_) drawWorldSprite(item);
    for (const UiItem& item : ui_) drawUi(item);
    // Last, as the dry run may upload pictures seen for the first time: a texture made at the
    // address of one freed before must not pass for it.
    const int64_t uploads = textures_.uploads();
    sign(&uploads, sizeof uploads);
    signing_ = false;
    const bool same = signed_ && signature_ == lastSignature_;
    lastSignature_ = signature_;
    signed_ = true;
    return same;
}

void SdlRenderer::clearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawColor(renderer_, channel(clearColor.r), channel(clearColor.g),
                           channel(clearColor.b), channel(clearColor.a));
    SDL_RenderClear(renderer_);
    counts_.cleared = true;
    // Plain coloured quads (no texture) blend with the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::collect(const Element& e, float alpha, const ClipRect& clip) {
    if (!e.activeSelf()) return;
    for (const Component* c : e.components())
        if (auto* g = dynamic_cast<const GroupAlpha*>(c); g && g->enabled()) alpha *= g->alpha();
    for (const Component* c : e.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const WorldSprite*>(c)) {
            world_.push_back({c, e.position().z, alpha});
        } else if (e.hasRect() &&
                   (dynamic_cast<const Image*>(c) || dynamic_cast<const RawImage*>(c) ||
                    dynamic_cast<const Label*>(c))) {
            ui_.push_back({c, alpha, clip});
        }
    }
    if (e.children().empty()) return;
    const ClipRect inner = ScrollView::clipForChildren(e, clip);
    for (const Element* child : e.children()) collect(*child, alpha, inner);
}

void SdlRenderer::sign(const void* bytes, size_t n) {
    // FNV-1a: quick, and a collision between two consecutive frames is not a real concern.
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i) {
        signature_ ^= b[i];
        signature_ *= 0x100000001b3ull;
    }
}

void SdlRenderer::quad(SDL_Texture* texture, const Vec2 (&p)[4], const UvRect& uv,
                       const Color& color, float alpha, bool changing) {
    if (signing_) {
        signQuad(texture, p, uv, color, alpha);
        return;
    }
    const uint8_t a = channel(color.a * alpha);
    if (a == 0) return;
    // Parts off the output are cut off here rather than left to SDL (see QuadClip.h).
    // Lower-left, upper-left, upper-right, lower-right.
    // So are the parts outside a scroll view's viewport.
    const QuadClip::Polygon shape = QuadClip::Clip({{{p[0], {uv.u0, uv.v1}},
                                                     {p[1], {uv.u0, uv.v0}},
                                                     {p[2], {uv.u1, uv.v0}},
                                                     {p[3], {uv.u1, uv.v1}}}},
                                                   window_);
    if (shape.count == 0) return;
    const SDL_Color c{channel(color.r), channel(color.g), channel(color.b), a};
    const int n = shape.count;
    SDL_Vertex poly[QuadClip::MAX_CORNERS];
    for (int i = 0; i < n; ++i) {
        const QuadClip::Corner& k = shape.corner[static_cast<size_t>(i)];
        poly[i] = SDL_Vertex{SDL_FPoint{k.position.x, k.position.y}, c, SDL_FPoint{k.uv.x, k.uv.y}};
    }

    // An opaque picture drawn without alpha needs no blending at all.
    bool blends = !(texture && c.a == 255 && textures_.opaque(texture));
    if (texture && software_ && !changing && tintFromCopy(texture, poly, n)) blends = true;
    if (software_ && texture && !shape.cut && !isUpright(poly) &&
        drawTurned(texture, poly, blends, changing))
        return;
    if (clearPending_) clearUnlessCovered(poly, n, blends);
    batch(texture, blends, poly, n);
}

void SdlRenderer::signQuad(SDL_Texture* texture, const Vec2 (&p)[4], const UvRect& uv,
                           const Color& color, float alpha) {
    const float key[] = {p[0].x, p[0].y, p[1].x, p[1].y,  p[2].x,  p[2].y,  p[3].x,  p[3].y, uv.u0,
                         uv.v0,  uv.u1,  uv.v1,  color.r, color.g, color.b, color.a, alpha};
    const auto picture = reinterpret_cast<uintptr_t>(texture);
    sign(&picture, sizeof picture);
    sign(key, sizeof key);
    const float window[] = {window_.x, window_.y, window_.width, window_.height};
    sign(window, sizeof window);
}

bool SdlRenderer::tintFromCopy(SDL_Texture*& texture, SDL_Vertex* poly, int n) {
    const SDL_Color c = poly[0].color;
    if ((c.r & c.g & c.b & c.a) == 255) return false; // no tint to apply
    const uint32_t tint = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
    bool wantsCopy = false;
    SDL_Texture* copy = textures_.findTinted(texture, tint, frame_, wantsCopy);
    if (!copy && wantsCopy) {
        flush();
        copy = textures_.makeTinted(texture, tint);
    }
    if (!copy) return false;
    texture = copy;
    for (int i = 0; i < n; ++i) poly[i].color = SDL_Color{255, 255, 255, 255};
    return true;
}

bool SdlRenderer::drawTurned(SDL_Texture*& texture, SDL_Vertex* poly, bool& blends, bool changing) {
    const Bounds b = boundsOf(poly, 4);
    const int bx = static_cast<int>(std::floor(b.x0)), by = static_cast<int>(std::floor(b.y0));
    const int bw = static_cast<int>(std::ceil(b.x1)) - bx,
              bh = static_cast<int>(std::ceil(b.y1)) - by;
    if (SDL_Texture* copy = changing ? nullptr : predrawn(texture, poly, bx, by, bw, bh)) {
        const float fx0 = static_cast<float>(bx), fy0 = static_cast<float>(by);
        const float fx1 = fx0 + static_cast<float>(bw), fy1 = fy0 + static_cast<float>(bh);
        const SDL_Color white{255, 255, 255, 255};
        poly[0] = SDL_Vertex{SDL_FPoint{fx0, fy1}, white, SDL_FPoint{0, 1}};
        poly[1] = SDL_Vertex{SDL_FPoint{fx0, fy0}, white, SDL_FPoint{0, 0}};
        poly[2] = SDL_Vertex{SDL_FPoint{fx1, fy0}, white, SDL_FPoint{1, 0}};
        poly[3] = SDL_Vertex{SDL_FPoint{fx1, fy1}, white, SDL_FPoint{1, 1}};
        texture = copy;
        blends = true;
        ++counts_.predrawn;
        return false;
    }
    // Moving: SDL's software triangles sample the nearest texel and leave the edges jagged;
    // its rotation of a whole picture is smoothed, and costs about the same.
    flush();
    clearIfPending();
    return drawTurnedRect(texture, poly, 0, 0, blends);
}

void SdlRenderer::clearUnlessCovered(const SDL_Vertex* poly, int n, bool blends) {
    // The first quad covers the whole output with opaque pixels: clearing first is waste.
    const Bounds b = boundsOf(poly, n);
    const bool covers = !blends && n == 4 && b.x0 <= 0 && b.y0 <= 0 && b.x1 >= outW_ &&
                        b.y1 >= outH_ && isUpright(poly);
    if (covers)
        clearPending_ = false;
    else
        clearIfPending();
}

void SdlRenderer::batch(SDL_Texture* texture, bool blends, const SDL_Vertex* poly, int n) {
    if (texture != batchTexture_ || blends != batchBlends_) {
        flush();
        batchTexture_ = texture;
        batchBlends_ = blends;
    }
    // A fan from the top-left corner: SDL's software renderer turns a pair of triangles that
    // share the top-left to bottom-right diagonal of an upright rectangle into a plain copy,
    // many times faster than filling the two triangles.
    int first = 0;
    for (int i = 1; i < n; ++i)
        if (poly[i].position.x + poly[i].position.y <
            poly[first].position.x + poly[first].position.y)
            first = i;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), poly, poly + n);
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base + first);
        indices_.push_back(base + (first + i) % n);
        indices_.push_back(base + (first + i + 1) % n);
    }
}

SDL_Texture* SdlRenderer::predrawn(SDL_Texture* texture, const SDL_Vertex* q, int x, int y, int w,
                                   int h) {
    const int64_t pixels = static_cast<int64_t>(w) * h;
    if (w <= 0 || h <= 0 || pixels > PREDRAWN_BUDGET_PIXELS / 8) return nullptr;
    // The same picture, tint and shape at the same place within whole pixels.
    std::vector<int64_t> key;
    key.reserve(24);
    key.push_back(static_cast<int64_t>(reinterpret_cast<uintptr_t>(texture)));
    key.push_back(x);
    key.push_back(y);
    for (int i = 0; i < 4; ++i) {
        key.push_back(std::lround((q[i].position.x - static_cast<float>(x)) * 16));
        key.push_back(std::lround((q[i].position.y - static_cast<float>(y)) * 16));
        key.push_back(std::lround(q[i].tex_coord.x * 65536));
        key.push_back(std::lround(q[i].tex_coord.y * 65536));
        key.push_back(int64_t(q[i].color.r) << 24 | int64_t(q[i].color.g) << 16 |
                      int64_t(q[i].color.b) << 8 | q[i].color.a);
    }
    Predrawn& p = predrawn_[key];
    if (p.lastFrame != frame_) {
        p.streak = p.lastFrame == frame_ - 1 ? p.streak + 1 : 1;
        p.lastFrame = frame_;
    }
    if (p.copy || p.streak < 2 || predrawnPixels_ + pixels > PREDRAWN_BUDGET_PIXELS) return p.copy;

    flush(); // the render target changes below
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = q[i];
        v[i].position.x -= static_cast<float>(x);
        v[i].position.y -= static_cast<float>(y);
    }
    // Without blending the picture's own pixels are written, alpha and all.
    if (!drawTurnedRect(texture, q, static_cast<float>(x), static_cast<float>(y), false)) {
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer_, texture, v, 4, idx, 6);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previousTarget);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
    p.copy = copy;
    p.pixels = pixels;
    predrawnPixels_ += pixels;
    return copy;
}

bool SdlRenderer::drawTurnedRect(SDL_Texture* texture, const SDL_Vertex* q, float dx, float dy,
                                 bool blend) {
    // Corners: lower-left, upper-left, upper-right, lower-right of the picture.
    const SDL_FPoint ul = q[1].position, ur = q[2].position, ll = q[0].position, lr = q[3].position;
    const float ex = ur.x - ul.x, ey = ur.y - ul.y; // along the picture's top edge
    const float fx = ll.x - ul.x, fy = ll.y - ul.y; // down its left edge
    const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    if (w < 0.5f || h < 0.5f) return false;
    // A rectangle: right angles, and the fourth corner where the other three put it.
    if (std::fabs(ex * fx + ey * fy) > 1e-3f * w * h) return false;
    if (std::fabs(ul.x + ex + fx - lr.x) > 0.01f || std::fabs(ul.y + ey + fy - lr.y) > 0.01f)
        return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    const float u0 = q[1].tex_coord.x, u1 = q[2].tex_coord.x;
    const float v0 = q[1].tex_coord.y, v1 = q[0].tex_coord.y;
    SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * static_cast<float>(tw))),
                 static_cast<int>(std::lround(std::min(v0, v1) * static_cast<float>(th))),
                 static_cast<int>(std::lround(std::fabs(u1 - u0) * static_cast<float>(tw))),
                 static_cast<int>(std::lround(std::fabs(v1 - v0) * static_cast<float>(th)))};
    if (src.w <= 0 || src.h <= 0) return false;
    // Down the left edge turns clockwise from the top edge unless the picture is mirrored.
    const bool mirrored = ex * fy - ey * fx < 0;
    int flip = SDL_FLIP_NONE;
    if ((u0 > u1)) flip ^= SDL_FLIP_HORIZONTAL;
    if ((v0 > v1) != mirrored) flip ^= SDL_FLIP_VERTICAL;
    const double angle = std::atan2(ey, ex) * 180.0 / std::numbers::pi;
    const float cx = (ul.x + lr.x) / 2 - dx, cy = (ul.y + lr.y) / 2 - dy;
    const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    const SDL_Color c = q[0].color;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++counts_.drawCalls;
    return true;
}

void SdlRenderer::collectPredrawn() {
    for (auto it = predrawn_.begin(); it != predrawn_.end();) {
        // Kept one frame after it was last drawn, so a picture that stopped moving is copied.
        if (frame_ - it->second.lastFrame > 1) {
            if (it->second.copy) SDL_DestroyTexture(it->second.copy);
            predrawnPixels_ -= it->second.pixels;
            it = predrawn_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::flush() {
    if (vertices_.empty()) return;
    if (batchTexture_)
        SDL_SetTextureBlendMode(batchTexture_,
                                batchBlends_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++counts_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::drawWorldSprite(const WorldItem& item) {
    window_ = Rect(0, 0, outW_, outH_);
    const auto& ws = static_cast<const WorldSprite&>(*item.sprite);
    const Sprite* s = ws.sprite.get();
    if (!s || !s->texture) return;
    SDL_Texture* tex = textures_.find(s->texture);
    if (!tex || s->rect.width <= 0 || s->rect.height <= 0) return;
    const float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100;
    const float w = s->rect.width / ppu, h = s->rect.height / ppu;
    const float x0 = -s->pivot.x * w, y0 = -s->pivot.y * h;
    const Element& e = *ws.element();
    const Vec3 local[4] = {{x0, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}, {x0 + w, y0, 0}};
    Vec2 out[4];
    for (int i = 0; i < 4; ++i) out[i] = worldToOutput(e.transformPoint(local[i]));

    UvRect uv = uvOf(s->rect, *s->texture);
    if (ws.flipX) std::swap(uv.u0, uv.u1);
    if (ws.flipY) std::swap(uv.v0, uv.v1);
    quad(tex, out, uv, ws.color, item.alpha);
    ++counts_.worldSprites;
}

void SdlRenderer::drawUi(const UiItem& item) {
    window_ = Rect(0, 0, outW_, outH_);
    if (item.clip.active) {
        // Screen pixels run up from the bottom, output pixels down from the top.
        const Rect& r = item.clip.rect;
        const Vec2 a = screenToOutput({r.xMin(), r.yMax()});
        const Vec2 b = screenToOutput({r.xMax(), r.yMin()});
        window_ = ClipRect{true, window_}.intersect(Rect::fromCorners(a, b)).rect;
        if (window_.width <= 0 || window_.height <= 0) return; // scrolled wholly out of view
    }
    const Component* c = item.visual;
    if (auto* label = dynamic_cast<const Label*>(c))
        drawLabel(*label, item.alpha);
    else if (auto* img = dynamic_cast<const Image*>(c))
        drawImage(*img, item.alpha);
    else if (auto* raw = dynamic_cast<const RawImage*>(c))
        drawRawImage(*raw, item.alpha);
}

void SdlRenderer::interfaceQuad(const Element& e, float x0, float y0, float x1, float y1,
                                Vec2 (&out)[4]) const {
    const Vec3 local[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    for (int i = 0; i < 4; ++i) out[i] = screenToOutput(e.transformPoint(local[i]).xy());
}

void SdlRenderer::drawImage(const Image& img, float alpha) {
    const Element& e = *img.element();
    Rect r = e.rect();
    SDL_Texture* tex = nullptr;
    UvRect uv;
    if (const Sprite* s = img.sprite.get()) {
        if (!s->texture || s->rect.width <= 0 || s->rect.height <= 0) return;
        tex = textures_.find(s->texture);
        if (!tex) return;
        if (img.type == ImageType::Sliced && !s->border.empty()) {
            ++counts_.images;
            drawSliced(e, r, *s, tex, img.color, alpha);
            return;
        }
        uv = uvOf(s->rect, *s->texture);
        if (img.preserveAspect && r.width > 0 && r.height > 0) r = fitted(r, s->rect);
    }
    ++counts_.images;
    Vec2 out[4];
    interfaceQuad(e, r.x, r.y, r.xMax(), r.yMax(), out);
    quad(tex, out, uv, img.color, alpha);
}

void SdlRenderer::drawSliced(const Element& e, const Rect& r, const Sprite& s, SDL_Texture* tex,
                             const Color& color, float alpha) {
    const NineSlice::Pieces pieces = NineSlice::Slice(r, s);
    for (int p = 0; p < pieces.count; ++p) {
        const Rect& pr = pieces.piece[static_cast<size_t>(p)].rect;
        Vec2 out[4];
        interfaceQuad(e, pr.x, pr.y, pr.xMax(), pr.yMax(), out);
        // Upright slices meet on whole pixels: SDL copies an upright quad to whole pixels of
        // its own, which would leave a seam of background between two slices that share a
        // fractional edge.
        if (out[0].x == out[1].x && out[2].x == out[3].x && out[1].y == out[2].y &&
            out[0].y == out[3].y)
            for (Vec2& o : out) o = {std::round(o.x), std::round(o.y)};
        quad(tex, out, uvOf(pieces.piece[static_cast<size_t>(p)].pixels, *s.texture), color, alpha);
    }
}

void SdlRenderer::drawRawImage(const RawImage& raw, float alpha) {
    SDL_Texture* tex = nullptr;
    UvRect uv;
    if (raw.texture) {
        tex = textures_.find(raw.texture);
        if (!tex) return;
        uv = {raw.uvRect.x, 1 - raw.uvRect.yMax(), raw.uvRect.xMax(), 1 - raw.uvRect.y};
    }
    ++counts_.images;
    const Element& e = *raw.element();
    const Rect r = e.rect();
    Vec2 out[4];
    interfaceQuad(e, r.x, r.y, r.xMax(), r.yMax(), out);
    quad(tex, out, uv, raw.color, alpha);
}

const TextLayoutResult& SdlRenderer::layoutOf(const Label& label) {
    const Rect r = label.element()->rect();
    CachedLayout& c = layouts_[&label];
    const bool same = c.owner.get() == &label && c.text == label.text && c.font == label.font &&
                      c.size == label.fontSize && c.width == r.width && c.height == r.height &&
                      c.hAlign == static_cast<int>(label.hAlign) &&
                      c.vAlign == static_cast<int>(label.vAlign) && c.wrap == label.wrap;
    if (!same) {
        c.owner = Ref<Component>(const_cast<Label*>(&label));
        c.text = label.text;
        c.font = label.font;
        c.size = label.fontSize;
        c.width = r.width;
        c.height = r.height;
        c.hAlign = static_cast<int>(label.hAlign);
        c.vAlign = static_cast<int>(label.vAlign);
        c.wrap = label.wrap;
        TextRequest req;
        req.text = c.text;
        req.font = c.font;
        req.size = c.size;
        req.hAlign = label.hAlign;
        req.vAlign = label.vAlign;
        req.wrap = label.wrap;
        req.width = r.width;
        req.height = r.height;
        c.result = layout_.layout(req);
    }
    c.usedFrame = frame_;
    return c.result;
}

void SdlRenderer::drawLabel(const Label& label, float alpha) {
    if (label.text.empty() || label.fontSize <= 0) return;
    const float a = label.color.a * alpha;
    if (a <= 0) return;
    const Element& e = *label.element();
    const Mat4& m = e.localToWorld();
    // How many output pixels one local unit covers, across and up.
    const Vec3 ax = m.transformVector({1, 0, 0});
    const Vec3 ay = m.transformVector({0, 1, 0});
    const float kx = std::hypot(ax.x * screenToOutX_, ax.y * screenToOutY_);
    const float ky = std::hypot(ay.x * screenToOutX_, ay.y * screenToOutY_);
    if (kx <= 1e-4f || ky <= 1e-4f) return;
    // Upright and unrotated: glyphs can sit on whole pixels, one texel per pixel.
    const bool upright = std::fabs(ax.y) < 1e-4f && std::fabs(ay.x) < 1e-4f && ax.x > 0 && ay.y > 0;

    const float pixelSize = label.fontSize * ky;
    const float f = GlyphAtlas::quantize(pixelSize) / label.fontSize; // glyph texels per unit
    const Rect r = e.rect();
    ++counts_.labels;

    const TextLayoutResult& lay = layoutOf(label);
    const std::u16string& text = label.text;
    auto rgbOf = [](const Color& c) {
        return uint32_t(channel(c.r)) << 16 | uint32_t(channel(c.g)) << 8 | channel(c.b);
    };
    // One pass over the glyphs in one colour, moved by offset (label units); icons only with the
    // text itself.
    auto glyphPass = [&](uint32_t rgb, float passAlpha, Vec2 offset, bool withIcons) {
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t u = text[i];
            const char16_t next = i + 1 < text.size() ? text[i + 1] : 0;
            if (isLow(u) || u == u' ' || u == u'\t' || u == u'\n' || u == u'\r') continue;
            const int line = lay.charLine[i];
            if (line < 0 || line >= lay.lineCount()) continue;
            const float penX = r.x + lay.charX[i] + offset.x;
            const float baseline =
                r.yMax() + lay.lines[static_cast<size_t>(line)].baseline + offset.y;
            char32_t cp = u;
            if (isHigh(u) && isLow(next))
                cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (next - 0xDC00);

            if (TextLayout::IsPrivateUse(u, next)) {
                if (!withIcons) continue;
                const float s = label.fontSize, in = s * ICON_INSET;
                const float x0 = penX + in, x1 = penX + s - in;
                const float y0 = baseline - ICON_DESCENT * s + in, y1 = y0 + s - 2 * in;
                Vec2 out[4];
                interfaceQuad(e, x0, y0, x1, y1, out);
                SpritePtr icon = icons_ ? icons_(cp) : nullptr;
                SDL_Texture* tex = icon && icon->texture ? textures_.find(icon->texture) : nullptr;
                if (tex)
                    quad(tex, out, uvOf(icon->rect, *icon->texture), Color::white(), passAlpha);
                else if (SDL_Texture* sq = glyphs_.roundedSquare())
                    quad(sq, out, {}, label.color.withAlpha(1), passAlpha);
                ++counts_.glyphs;
                continue;
            }

            const GlyphAtlas::Glyph g = glyphs_.glyph(label.font, pixelSize, cp, rgb);
            if (!g.page) continue;
            const float x0 = penX + g.left / f, y1 = baseline + g.top / f;
            const float x1 = x0 + g.width / f, y0 = y1 - g.height / f;
            Vec2 out[4];
            if (upright) {
                Vec2 tl = screenToOutput(e.transformPoint({x0, y1, 0}).xy());
                tl = {std::round(tl.x), std::round(tl.y)};
                const float w = g.width * kx / f, h = g.height * ky / f;
                out[0] = {tl.x, tl.y + h};
                out[1] = tl;
                out[2] = {tl.x + w, tl.y};
                out[3] = {tl.x + w, tl.y + h};
            } else {
                interfaceQuad(e, x0, y0, x1, y1, out);
            }
            const float ps = GlyphAtlas::PAGE_SIZE;
            // A faded label blends its glyphs with the alpha as they are drawn: glyphs are
            // small, and a baked copy of a whole page would miss the glyphs added to it later.
            quad(g.page, out, {g.x / ps, g.y / ps, (g.x + g.width) / ps, (g.y + g.height) / ps},
                 Color::white(), passAlpha, true);
            ++counts_.glyphs;
        }
    };
    if (label.shadowColor.a > 0)
        glyphPass(rgbOf(label.shadowColor), label.shadowColor.a * alpha, label.shadowOffset, false);
    glyphPass(rgbOf(label.color), a, {0, 0}, true);
}

} // namespace marrowby
