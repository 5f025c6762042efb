#pragma once
// A ground plane cut into pieces by what the fog does on them. Nearer to the camera than the
// fog's start the fog is nothing, and past its end it is the fog colour alone: on a plane
// both are bounded by discs round the camera's foot. Pieces wholly in one of those take the fog
// per face (one value for the whole piece, exact there); only the band between needs it pixel
// by pixel. The plane is cut across its local z into bands, and a band into a middle piece and
// two sides where the near disc is narrower than the plane. Pieces that meet overlap a little,
// so no crack opens where their shared edges round apart; they overlap only where both draw
// the same colour (no fog in either, or full fog in either, or the same per-pixel fog).
#include <array>
#include <cstddef>

#include <glm/glm.hpp>

namespace engine {

class GroundCut {
public:
    struct Piece {
        glm::vec2 min{0.0f};  // local (x, z)
        glm::vec2 max{0.0f};
        bool fogPerPixel = true;
    };
    static constexpr std::size_t MAX_PIECES = 24;

    // The plane `model` carries, local x and z within +-halfSize at y = 0. Where there is
    // nothing worth cutting (the camera high above, or the plane sheared so that its discs
    // are no longer discs of its own axes) it is one piece fogged per pixel.
    GroundCut(const glm::mat4& model, float halfSize, const glm::vec3& camera, float fogStart, float fogEnd,
              float overlap);

    const Piece* begin() const { return _pieces.data(); }
    const Piece* end() const { return _pieces.data() + _count; }
    std::size_t Count() const { return _count; }

private:
    void Add(glm::vec2 min, glm::vec2 max, bool fogPerPixel);

    std::array<Piece, MAX_PIECES> _pieces{};
    std::size_t _count = 0;
    float _halfSize;
};

}  // namespace engine
