#pragma once
#include <cstdint>

// How the attributes of one location are packed into its three bytes: the
// layout of the map's planes, which its files store as they are.
namespace vr::cell {

// A field of several bits of one byte: the bits of `Mask`, the lowest at `Shift`.
struct TField {
  uint8_t Mask;
  int Shift;
  constexpr unsigned Get(uint8_t byte) const { return static_cast<unsigned>(byte & Mask) >> Shift; }
  // The byte with the field set to the low bits of `value` that fit it.
  constexpr uint8_t Put(uint8_t byte, unsigned value) const {
    return static_cast<uint8_t>((byte & ~Mask) | ((value << Shift) & Mask));
  }
  // The largest value the field holds.
  constexpr unsigned Max() const { return static_cast<unsigned>(Mask) >> Shift; }
};

// Ground byte. A cell whose explored bit is set is what a map file stores.
inline constexpr uint8_t kExplored = 0x80, kRoad = 0x40, kBuildings = 0x20, kDome = 0x10,
                         kMine = 0x08, kPortal = 0x04;
inline constexpr TField kTerrain{0x03, 0};
// Second byte.
inline constexpr TField kMark{0xC0, 6}, kRadiation{0x3F, 0};
// Third byte.
inline constexpr TField kDanger{0xF0, 4}, kMonsters{0x0F, 0};

}  // namespace vr::cell
