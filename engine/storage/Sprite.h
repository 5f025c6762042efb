#pragma once
// A picture for the UI, decoded from a PNG file (assets/sprites/<Name>.png) into straight-alpha
// RGBA, rows from the top. Loaded by name through Resources and kept by its cache for the run;
// images reference it as "sprites/<Name>". Decoding is all it does: the GL texture is made by
// the renderer that draws it, so a sprite loads in tools and headless tests too.
//
// A file that is missing or cannot be decoded still gives a sprite, one with no pixels that
// says why: the image referencing it draws flat, and the problem is reported once per file by
// the first object that references it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Sprite final : public Asset {
public:
    // `file` is the path to read; `label` names it in messages ("sprites/Door.png").
    static std::shared_ptr<Sprite> Load(const std::string& file, std::string label);
    // Decodes PNG bytes held in memory.
    static std::shared_ptr<Sprite> Decode(std::string_view bytes, std::string label);

    const char* TypeName() const override { return "Sprite"; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    bool IsUsable() const { return _width > 0; }
    // Why it has no pixels ("file not found", "not a PNG image", ...); empty when usable.
    const std::string& Problem() const { return _problem; }
    const std::string& Label() const { return _label; }
    // True for the first caller only: that one reports the problem, so a broken file costs one
    // line however many objects use it.
    bool ClaimReport();

    // Larger pictures are refused: UI art is small, and a huge file is a mistake.
    static constexpr int MAX_SIDE = 2048;

private:
    explicit Sprite(std::string label) : _label(std::move(label)) {}
    void Fail(std::string problem) { _problem = std::move(problem); }

    std::string _label;
    std::string _problem;
    std::vector<std::uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    bool _reported = false;
};

}  // namespace engine
